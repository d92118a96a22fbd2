#pragma once

namespace velmora {

// The screw mode's windows: those of a running level, the home's bars and entrances, the energy window and the shop.
void RegisterScrewScreens();
// Gives a running level its own windows again, in place of any others.
void WireScrewLevelWindows();

}  // namespace velmora

#pragma once

namespace velmora {

// Lets the level's windows ask the mode's activities: the pass's points and its offer in the revive windows.
void RegisterActivityLevelOffers();

}  // namespace velmora

#pragma once

namespace velmora {

// The rush's module, activity, windows, entrance and its places in the level's windows.
void RegisterLevelRush();

}  // namespace velmora

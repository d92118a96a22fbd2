#pragma once

namespace velmora {

// Both streak ladders: their modules, activities, windows, entrances and home popups.
void RegisterStreakLadders();

}  // namespace velmora

#pragma once

#include "game/tile/progress/level_group_system.h"

namespace velmora::CommonUtils {

// Whether the player has come as far as that level, passed or not.
inline bool IsLevelUnlocked(int limitLevel) { return LevelGroupSystem::Instance().GetCurLevelCountIdx() >= limitLevel; }

}  // namespace velmora::CommonUtils

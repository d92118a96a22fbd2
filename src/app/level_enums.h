#pragma once

#include "engine/data/enum_names.h"

namespace velmora {

// Where a level comes from. No level is entered as `Collect`.
NAMED_ENUM(LevelEnum, Normal, Challenge, ActivityCollect, Collect, FlowerDungeon, ParisDungeon, ChallengeNew);

// How a level that was not won came to its end.
NAMED_ENUM(QuitEnum, ForceQuit, FailedQuit, FailedReplay, Replay);

// The windows of the chain that follows a lost level. `Normal` starts a chain.
NAMED_ENUM(FailUIEnum, Normal, Gold, ActivityRank, ActivityCollect);

// The activities that warn the player of what quitting would cost.
NAMED_ENUM(QuitTipUIEnum, WinStreak, BullsEye);

}  // namespace velmora

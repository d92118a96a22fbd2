#pragma once

#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "liveops/contests/contest_sheets.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/winstreak/core/win_streak_sheets.h"

// The sheets of the tile mode's win-streak challenge.
namespace velmora::WinStreak {

using ContestSheets::Mapping;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // Also names the Base row.
  int ActivityId = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, ActivityId);
};

struct RobotAvatar {
  int Id = 0;
  std::string ImageName;

  FIELDS(RobotAvatar, Id, ImageName);
};

// The player's own portrait among the avatars.
inline constexpr int kSelfHeadId = 25;

using ActivityConfigSheets = ContestSheets::PublicConfigSheets;

// The out rate's first entry applies whatever the level; a boost or a revive raises it.
inline constexpr WinStreakTraits kTraits{"win streak", false};

// Throws TableError, or JsonError for rows it cannot read, for sheets that the contest cannot play: what CheckPlayable
// refuses, a base row that names no prize, or an activity without its base row.
void CheckSheets(const Json& table);

}  // namespace velmora::WinStreak

namespace velmora {

struct WinStreakConfigManager : ConfigModule<WinStreakConfigManager> {
  WinStreakConfigManager()
      : ConfigModule({.guid = "config_activity_diving_challenge",
                      .fallback = "Configs/UserGroup/activity_diving_challenge",
                      .releaseVersionMin = 38,
                      .checkDocument = &WinStreak::CheckSheets}) {
    AddSheet<WinStreak::Mapping>("Mapping");
    AddSheet<WinStreak::ActivityConfig>("ActivityConfig");
    AddSheet<WinStreak::Base>("Base");
    AddSheet<WinStreak::OutRate>("OutRate");
    AddSheet<WinStreak::Robot>("Robot");
    AddSheet<WinStreak::RobotAvatar>("RobotAvatar");
  }
};

struct ActivityWinStreakConfigManager : WinStreak::ActivityConfigSheets, Singleton<ActivityWinStreakConfigManager> {};

}  // namespace velmora

#pragma once

#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "liveops/contests/contest_sheets.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/winstreak/win_streak_rules.h"

// The sheets of the tile mode's win-streak challenge.
namespace velmora::WinStreak {

using ContestSheets::Mapping;

struct ActivityConfig {
  int Id = 0;
  std::vector<int> OpenType;
  std::vector<int> OpenTypeParam;
  // Also names the Base row.
  int ActivityId = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, ActivityId);
};

// Seconds, robots and the prize.
struct Base {
  int Id = 0;
  int TurnTime = 0;
  int TimeLimit = 0;
  int FailWaitTime = 0;
  int SuccessWaitTime = 0;
  int RobotCnt = 0;
  // One each for the steps 5, 6 and 7.
  std::vector<int> HardControllCnt;
  std::vector<int> HardControllMin;
  std::vector<int> HardControllMax;
  std::vector<int> RewardId;
  std::vector<int> RewardCnt;

  FIELDS(Base, Id, TurnTime, TimeLimit, FailWaitTime, SuccessWaitTime, RobotCnt, HardControllCnt, HardControllMin,
         HardControllMax, RewardId, RewardCnt);
};

// Per cent of the robots that drop out after a level up to LevelRange.
struct OutRate {
  int Id = 0;
  int LevelRange = 0;
  std::vector<int> OutRateMin;
  std::vector<int> OutRateMax;
  std::vector<int> UseBoost;
  int UpRate = 0;

  FIELDS(OutRate, Id, LevelRange, OutRateMin, OutRateMax, UseBoost, UpRate);
};

struct Robot {
  std::string Name;

  FIELDS(Robot, Name);
};

struct RobotAvatar {
  int Id = 0;
  std::string ImageName;

  FIELDS(RobotAvatar, Id, ImageName);
};

// The player's own portrait among the avatars.
inline constexpr int kSelfHeadId = 25;

// The rules' settings from a Base row and the OutRate rows; `popCooldown` is the global "DivingChallengePopCd".
inline WinStreakSettings SettingsOf(const Base& base, const std::vector<OutRate>& outRates, int64_t popCooldown) {
  WinStreakSettings settings;
  settings.turnTime = base.TurnTime;
  settings.timeLimit = base.TimeLimit;
  settings.failWaitTime = base.FailWaitTime;
  for (size_t i = 0; i < 3; ++i) {
    settings.hardControlCount[i] = i < base.HardControllCnt.size() ? base.HardControllCnt[i] : 99;
    settings.hardControlMin[i] = i < base.HardControllMin.size() ? base.HardControllMin[i] : 0;
    settings.hardControlMax[i] = i < base.HardControllMax.size() ? base.HardControllMax[i] : 0;
  }
  settings.rewardId = base.RewardId.empty() ? 0 : base.RewardId.front();
  settings.rewardCount = base.RewardCnt.empty() ? 0 : base.RewardCnt.front();
  for (const OutRate& row : outRates)
    settings.outRates.push_back({row.LevelRange, row.OutRateMin, row.OutRateMax, row.UpRate});
  settings.popCooldown = popCooldown;
  return settings;
}

using ActivityConfigSheets = ContestSheets::PublicConfigSheets;

}  // namespace velmora::WinStreak

namespace velmora {

struct WinStreakConfigManager : ConfigModule<WinStreakConfigManager> {
  WinStreakConfigManager()
      : ConfigModule({"config_activity_diving_challenge", "Configs/UserGroup/activity_diving_challenge", 38}) {
    AddSheet<WinStreak::Mapping>("Mapping");
    AddSheet<WinStreak::ActivityConfig>("ActivityConfig");
    AddSheet<WinStreak::Base>("Base");
    AddSheet<WinStreak::OutRate>("OutRate");
    AddSheet<WinStreak::Robot>("Robot");
    AddSheet<WinStreak::RobotAvatar>("RobotAvatar");
  }
};

struct ActivityWinStreakConfigManager : WinStreak::ActivityConfigSheets, Singleton<ActivityWinStreakConfigManager> {};

// Makes its settings module known to the config hub.
void RegisterWinStreak();

}  // namespace velmora

#pragma once

#include <string>
#include <vector>

#include "configs/core/table.h"
#include "liveops/winstreak/core/win_streak_rules.h"

// The sheets that every mode's win-streak challenge reads, in the columns of its files.
namespace velmora::WinStreak {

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

// Throws TableError for the sheets of a mode's contest that could not be played: no base or out-rate row; a base row
// whose turns are not positive (no turn would ever end), whose hard control lacks an entry for one of the steps 5, 6
// and 7, or that pays nothing; an out-rate row without its rates, which are one per difficulty for a mode that reads
// them by difficulty.
void CheckPlayable(const WinStreakTraits& mode, const std::vector<Base>& bases, const std::vector<OutRate>& outRates);

// The rules' settings from a Base row and the OutRate rows; `popCooldown` is the mode's seconds between two automatic
// showings on one day.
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

}  // namespace velmora::WinStreak

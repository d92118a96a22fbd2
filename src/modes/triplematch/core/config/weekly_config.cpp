/*
 * Picks the challenge week for a server time and collects the steps of its reward group. Week 1
 * stands in throughout, so GetSuitableWeekId gives 1 even when the table holds no such row.
 */
#include "modes/triplematch/core/config/weekly_config.h"

#include <stdexcept>

namespace velmora {

void RcWeeklyChallengeConfigManager::TryLoad(std::string_view subModule) {
  if (subModule == kWeeks) {
    _weeks.All();
  } else if (subModule == kRewards) {
    _rewards.All();
  } else {
    throw std::out_of_range("subModule");
  }
}

RowPtr<Rc::WeeklyChallenge> RcWeeklyChallengeConfigManager::GetWeeklyChallenge(int weekId) {
  RowPtr<Rc::WeeklyChallenge> fallback;
  for (const auto& row : WeeklyChallengeList()) {
    if (row->Week == weekId) return row;
    // Remembered in the same pass, because the wanted week may still follow further down.
    if (!fallback && row->Week == kFallbackWeek) fallback = row;
  }
  return fallback;
}

Rows<Rc::WeeklyChallengeReward> RcWeeklyChallengeConfigManager::GetWeeklyChallengeRewards(int weekId) {
  const RowPtr<Rc::WeeklyChallenge> week = GetWeeklyChallenge(weekId < 2 ? kFallbackWeek : weekId);
  Rows<Rc::WeeklyChallengeReward> steps;
  if (!week) return steps;
  for (const auto& row : WeeklyChallengeRewardList()) {
    // Weeks that share a RewardGroup get the same steps; a week without a row takes week 1's
    // group.
    if (row->RewardGroup == week->RewardGroup) steps.push_back(row);
  }
  return steps;
}

int RcWeeklyChallengeConfigManager::GetSuitableWeekId(int64_t serverMilliseconds) {
  for (const auto& row : WeeklyChallengeList()) {
    if (row->StarTimeSec <= serverMilliseconds && serverMilliseconds < row->EndTimeSec) return row->Week;
  }
  return kFallbackWeek;
}

}  // namespace velmora

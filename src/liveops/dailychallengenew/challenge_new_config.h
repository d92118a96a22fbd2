#pragma once

#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of the new daily challenge's module.
namespace velmora::ChallengeNew {

// Who is offered the calendar: a row per group, found by the ad configuration's group.
struct ActivityConfig : OpenCondition {
  int Id = 0;
  int LevelDateId = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, LevelDateId);
};

// What a month box holds.
struct RewardsDaily {
  int Id = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RewardsDaily, Id, RewardIds, Nums);
};

// One day of the calendar. The first row of a month also carries the month's grid cell and its boxes.
struct LevelDate {
  // yyyymmdd
  int Id = 0;
  int Month = 0;
  // The cell of the grid of 42 that holds the month's first day.
  int Week = 0;
  int LevelId = 0;
  // The won days at which the month's four boxes open, and the RewardsDaily row of each.
  std::vector<int> UnlockNode;
  std::vector<int> RewardsId;
  int LevelDateId = 0;

  FIELDS(LevelDate, Id, Month, Week, LevelId, UnlockNode, RewardsId, LevelDateId);
};

}  // namespace velmora::ChallengeNew

namespace velmora {

struct DailyChallengeNewConfigManager : ConfigModule<DailyChallengeNewConfigManager> {
  DailyChallengeNewConfigManager()
      : ConfigModule({.guid = "config_daily_challenge_new",
                      .fallback = "Configs/UserGroup/daily_challenge_new",
                      .releaseVersionMin = 42,
                      .knowsEveryGroup = true}) {
    AddSheet<ChallengeNew::ActivityConfig>("ActivityConfig");
    AddSheet<ChallengeNew::RewardsDaily>("RewardsDaily");
    AddSheet<ChallengeNew::LevelDate>("LevelDate");
  }
};

}  // namespace velmora

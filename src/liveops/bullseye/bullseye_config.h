#pragma once

#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"

// The sheets of the bull's-eye contest.
namespace velmora::BullsEye {

// The first row chooses the contest's settings; while it is open, a player who has not joined gets them chosen anew at
// every state update.
struct Mapping {
  int Id = 0;
  int UserGroup = 0;
  int ActivityId = 0;
  bool IsOpen = false;

  FIELDS(Mapping, Id, UserGroup, ActivityId, IsOpen);
};

struct ActivityConfig : OpenCondition {
  int Id = 0;
  int RewardGroupId = 0;
  int NpcGroupId = 0;
  // Seconds: the step of the robots' curve, and the least time between two recomputations.
  int TimePeriod = 0;
  // The weight of the curve's square root of time.
  float TimeConstant = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardGroupId, NpcGroupId, TimePeriod, TimeConstant);
};

struct Rewards {
  int Id = 0;
  int RewardGroupId = 0;
  // The place that the row pays.
  int RewardLevel = 0;
  std::vector<int> RewardsId;
  std::vector<int> RewardsCount;

  FIELDS(Rewards, Id, RewardGroupId, RewardLevel, RewardsId, RewardsCount);
};

struct RankPlayerName {
  int Id = 0;
  std::string NpcName;

  FIELDS(RankPlayerName, Id, NpcName);
};

// NpcCount robots, each of a strength drawn from the range, in per cent of the curve.
struct RankNpcTier {
  int NpcTierId = 0;
  int NpcGroupId = 0;
  int NpcCount = 0;
  int TierMinNumberRange = 0;
  int TierMaxNumberRange = 0;

  FIELDS(RankNpcTier, NpcTierId, NpcGroupId, NpcCount, TierMinNumberRange, TierMaxNumberRange);
};

}  // namespace velmora::BullsEye

namespace velmora {

struct BullsEyeConfigManager : ConfigModule<BullsEyeConfigManager> {
  BullsEyeConfigManager() : ConfigModule({"config_activity_bulls_eye", "Configs/UserGroup/activity_bulls_eye", 38}) {
    AddSheet<BullsEye::Mapping>("Mapping");
    AddSheet<BullsEye::ActivityConfig>("ActivityConfig");
    AddSheet<BullsEye::Rewards>("Rewards");
    AddSheet<BullsEye::RankPlayerName>("RankPlayerName");
    AddSheet<BullsEye::RankNpcTier>("RankNpcTier");
  }
};

// The sheet of the contest's own entry, which nothing reads.
struct ActivityBullsEyeConfigManager : PublicConfigSheets, Singleton<ActivityBullsEyeConfigManager> {};

}  // namespace velmora

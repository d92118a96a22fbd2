#pragma once

#include <cstdint>
#include <vector>

#include "liveops/contests/contest_sheets.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"

// The sheets of a trophy contest, in both modes.
namespace velmora::TrophyRank {

using ContestSheets::Mapping;
using ContestSheets::PlayerName;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // One is drawn for each contest.
  std::vector<int> RewardGroupId;
  int NpcGroupId = 0;
  // Per cent of the time from joining to the end: the first two end the first and the second phase.
  std::vector<int> RankTime;
  // Seconds of the robots' play before the player joins.
  int RankPreTime = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardGroupId, NpcGroupId, RankTime, RankPreTime);
};

// How the robots at places down to NpcRank gain trophies.
struct RobotTrophy {
  int NpcGroupId = 0;
  int NpcRank = 0;
  std::vector<int> NpcTrophyRange;
  std::vector<int> NpcTrophyWeight;
  // Seconds between draws in each phase.
  uint64_t RankTime1 = 0;
  uint64_t RankTime2 = 0;
  uint64_t RankTime3 = 0;

  FIELDS(RobotTrophy, NpcGroupId, NpcRank, NpcTrophyRange, NpcTrophyWeight, RankTime1, RankTime2, RankTime3);
};

struct RewardsTrophy {
  int Id = 0;
  int RewardGroupId = 0;
  // The place that the row pays.
  int RewardLevel = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RewardsTrophy, Id, RewardGroupId, RewardLevel, RewardIds, Nums);
};

// A trophy contest's module of the config hub; each mode names its own.
template <class T>
class TrophyConfigModule : public ConfigModule<T> {
 protected:
  explicit TrophyConfigModule(ModuleDescription description) : ConfigModule<T>(std::move(description)) {
    this->template AddSheet<Mapping>("Mapping");
    this->template AddSheet<ActivityConfig>("ActivityConfig");
    this->template AddSheet<RobotTrophy>("RobotTrophy");
    this->template AddSheet<PlayerName>("PlayerName");
    this->template AddSheet<RewardsTrophy>("RewardsTrophy");
  }
};

using ActivityConfigSheets = ContestSheets::PublicConfigSheets;

}  // namespace velmora::TrophyRank

namespace velmora {

struct TrophyRankConfigManager : TrophyRank::TrophyConfigModule<TrophyRankConfigManager> {
  TrophyRankConfigManager()
      : TrophyConfigModule({"config_activity_trophy_rank", "Configs/UserGroup/activity_trophy_rank", 38}) {}
};

}  // namespace velmora

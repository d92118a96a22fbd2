#pragma once

#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "liveops/airshiprace/airship_race_model.h"
#include "liveops/contests/contest_sheets.h"
#include "liveops/core/activities/activity_opening.h"
#include "liveops/core/activities/open_condition.h"

// The sheets of the airship race.
namespace velmora::AirshipRace {

using ContestSheets::Mapping;
using ContestSheets::PlayerName;

struct ActivityConfig : PreviewedOpenCondition {
  int Id = 0;
  std::vector<int> RewardGroupId;
  int NpcGroupId = 0;
  int PlayChance = 0;
  // Seconds of a robot period.
  int RankTime = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, OpenTypePreview, RewardGroupId, NpcGroupId, PlayChance, RankTime);
};

// The race gives the two lists of thresholds each other's meaning: its entrance shows from `OpenTypePreview`, and it
// opens at `OpenTypeParam`, whose first value is the level that unlocks it.
inline ActivityOpening Opening(const ActivityConfig& row) {
  return {row.OpenType, row.OpenTypePreview, row.OpenTypeParam};
}

// A robot's steps and their weights: a round's first move, after moving on, after standing still.
struct RobotRace {
  int NpcGroupId = 0;
  int NpcRank = 0;
  std::vector<int> NpcRace, NpcRaceWeight, NpcRace2, NpcRaceWeight2, NpcRace3, NpcRaceWeight3;

  FIELDS(RobotRace, NpcGroupId, NpcRank, NpcRace, NpcRaceWeight, NpcRace2, NpcRaceWeight2, NpcRace3, NpcRaceWeight3);
};

// What a place pays.
struct RewardsRace {
  int Id = 0;
  int RewardGroupId = 0;
  int RewardLevel = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RewardsRace, Id, RewardGroupId, RewardLevel, RewardIds, Nums);
};

// The race's settings from its row; only the robots of its group, cleared of any earlier race's.
inline AirshipRaceSettings SettingsOf(const ActivityConfig* row, const std::vector<PlayerName>& names,
                                      const std::vector<RobotRace>& robots, const std::vector<RewardsRace>& rewards) {
  AirshipRaceSettings settings;
  if (row) {
    settings.playChance = row->PlayChance;
    settings.rankTime = row->RankTime;
    settings.rewardGroupIds = row->RewardGroupId;
    for (const RobotRace& robot : robots)
      if (robot.NpcGroupId == row->NpcGroupId)
        settings.robots.push_back({robot.NpcRank, robot.NpcRace, robot.NpcRaceWeight, robot.NpcRace2,
                                   robot.NpcRaceWeight2, robot.NpcRace3, robot.NpcRaceWeight3});
  }
  for (const RewardsRace& reward : rewards)
    settings.rewards.push_back({reward.RewardGroupId, reward.RewardLevel, reward.RewardIds, reward.Nums});
  for (const PlayerName& name : names) settings.names.push_back(name.NameRobot);
  return settings;
}

using ActivityConfigSheets = ContestSheets::PublicConfigSheets;

}  // namespace velmora::AirshipRace

namespace velmora {

struct AirshipRaceConfigManager : ContestSheets::ContestModule<AirshipRaceConfigManager, AirshipRace::ActivityConfig> {
  AirshipRaceConfigManager()
      : ContestModule({"config_activity_airship_race", "Configs/UserGroup/activity_airship_race", 38}) {
    AddSheet<AirshipRace::RobotRace>("RobotRace");
    AddSheet<AirshipRace::RewardsRace>("RewardsRace");
  }
};

struct ActivityAirshipRaceConfigManager : AirshipRace::ActivityConfigSheets,
                                          Singleton<ActivityAirshipRaceConfigManager> {};

}  // namespace velmora

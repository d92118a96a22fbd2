#pragma once

#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "liveops/contests/contest_sheets.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/golfvs/duel_rules.h"

// The sheets of the tile mode's golf duel.
namespace velmora::GolfVs {

using ContestSheets::Mapping;
using ContestSheets::PlayerName;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // One is drawn for each duel, never the last duel's.
  std::vector<int> RewardGroupId;
  // The robot's outcomes in balls, with their weights.
  std::vector<int> NpcGolfData;
  std::vector<int> NpcGolfWeight;
  // Seconds between the robot's shots; the last repeats.
  std::vector<int> CdTime;
  int ShowMatchingTime = 0;
  int MatchingTime = 0;
  int VsTimes = 0;
  int VsTime = 0;
  // Portrait ids for the player and the robot.
  std::vector<int> VsPhoto;
  // Seconds of unlimited lives that the first start of an activity gives, where a mode reads them from its sheet.
  int VsStartEnergy = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardGroupId, NpcGolfData, NpcGolfWeight, CdTime,
         ShowMatchingTime, MatchingTime, VsTimes, VsTime, VsPhoto, VsStartEnergy);
};

struct RewardsGolfVS {
  int Id = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RewardsGolfVS, Id, RewardIds, Nums);
};

inline DuelSettings SettingsOf(const ActivityConfig& row, const std::vector<PlayerName>& names,
                               const std::vector<RewardsGolfVS>& rewards) {
  DuelSettings settings;
  settings.rewardGroupIds = row.RewardGroupId;
  settings.npcBalls = row.NpcGolfData;
  settings.npcWeights = row.NpcGolfWeight;
  settings.cdTime = row.CdTime;
  settings.showMatchingTime = row.ShowMatchingTime;
  settings.matchingTime = row.MatchingTime;
  settings.vsTimes = row.VsTimes;
  settings.vsTime = row.VsTime;
  settings.vsPhoto = row.VsPhoto;
  for (const PlayerName& name : names) settings.names[name.Id] = name.NameRobot;
  for (const RewardsGolfVS& reward : rewards) settings.rewards[reward.Id] = {reward.RewardIds, reward.Nums};
  return settings;
}

using ActivityConfigSheets = ContestSheets::PublicConfigSheets;

}  // namespace velmora::GolfVs

namespace velmora {

struct GolfVSConfigManager : ContestSheets::ContestModule<GolfVSConfigManager, GolfVs::ActivityConfig> {
  GolfVSConfigManager() : ContestModule({"config_activity_Golf_VS", "Configs/UserGroup/activity_Golf_VS", 43}) {
    AddSheet<GolfVs::RewardsGolfVS>("RewardsGolfVS");
  }
};

struct ActivityGolfVSConfigManager : GolfVs::ActivityConfigSheets, Singleton<ActivityGolfVSConfigManager> {};

}  // namespace velmora

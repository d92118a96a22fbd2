#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/config_hub/config_module.h"

// The collection rank's settings: the sheets of its own entry, and the common settings and robots of the config hub.
namespace velmora::Rank {

struct ActivityConfig {
  int Id = 0;
  // The robots of this contest, which must lead the hub's RankNpc rows, in their order.
  std::vector<int> NpcIds;

  FIELDS(ActivityConfig, Id, NpcIds);
};

enum RewardType { ForPlace = 1, ForScore = 2 };

struct RankReward {
  int Id = 0;
  int RewardType = 0;
  // The place, or the least score.
  int RewardLevel = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RankReward, Id, RewardType, RewardLevel, RewardIds, Nums);
};

struct RankPlayerName {
  int Id = 0;
  std::string NameFirst;
  std::string NameLast;

  FIELDS(RankPlayerName, Id, NameFirst, NameLast);
};

// The colour whose triples score, and the folder of that colour's windows.
struct RankTileColor {
  int Id = 0;
  int GrorpId = 0;
  std::vector<int> TileIds;
  std::string UiPath;

  FIELDS(RankTileColor, Id, GrorpId, TileIds, UiPath);
};

struct RankCommon {
  int Id = 0;
  std::vector<int> UserGroup;
  int PlatformGroup = 0;
  int SubUserGroup = 0;
  int UnlockLevel = 0;
  int PlayLevelMax = 0;
  // Seconds of a player's contest.
  int ChallengeDuration = 0;
  // Seconds of unlimited lives for joining.
  int InfinityEnergy = 0;
  // Points for each tile; a triple earns three times as many.
  int TileScore = 0;

  FIELDS(RankCommon, Id, UserGroup, PlatformGroup, SubUserGroup, UnlockLevel, PlayLevelMax, ChallengeDuration,
         InfinityEnergy, TileScore);
};

struct RankNpc {
  int Id = 0;
  std::vector<int> UserGroup;
  int PlatformGroup = 0;
  std::vector<int> SubUserGroup;
  int NpcId = 0;
  // Steps an hour.
  int ChangeTimes = 0;
  // Seconds kept free at both ends of a step's slot.
  int ChangeIntervals = 0;
  // The range of a step's random part, in triples.
  std::vector<int> IndependentVariable;
  // The share of the player's pace that each step adds.
  float DependentVariable = 0;

  FIELDS(RankNpc, Id, UserGroup, PlatformGroup, SubUserGroup, NpcId, ChangeTimes, ChangeIntervals, IndependentVariable,
         DependentVariable);
};

}  // namespace velmora::Rank

namespace velmora {

struct ActivityRankConfigManager : ActivitySubModules, Singleton<ActivityRankConfigManager> {
  ActivityRankConfigManager() {
    AddSheet<Rank::ActivityConfig>("ActivityConfig");
    AddSheet<Rank::RankReward>("RankReward");
    AddSheet<Rank::RankPlayerName>("RankPlayerName");
    AddSheet<Rank::RankTileColor>("RankTileColor");
  }
};

// Its fallback holds the rows of every group; RankConfigHandle picks the player's.
struct RankConfigManager : ConfigModule<RankConfigManager> {
  RankConfigManager() : ConfigModule({"config_rank", "Configs/UserGroup/rank", 38}) {
    AddSheet<Rank::RankCommon>("RankCommon");
    AddSheet<Rank::RankNpc>("RankNpc");
  }
};

// The rows of the hub that serve the player: the server sends only those, and of the fallback's those of the player's
// user group are kept for the run.
class RankConfigHandle : public Singleton<RankConfigHandle> {
 public:
  Rows<Rank::RankCommon> GetRankCommons();
  Rows<Rank::RankNpc> GetRankNpcDatas();
  // Of the player's commercial sub-group.
  RowPtr<Rank::RankCommon> GetCommon();
  RowPtr<Rank::RankCommon> GetCommon(int subUserGroup);
  // The rows of the listed robots, up to the first row that is not one of them.
  Rows<Rank::RankNpc> TryGetRankNpcs(const std::vector<int>& npcIds);

 private:
  Rows<Rank::RankCommon> _rankCommons;
  Rows<Rank::RankNpc> _rankNpcDatas;
};

}  // namespace velmora

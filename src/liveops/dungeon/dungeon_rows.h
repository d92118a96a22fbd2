#pragma once

#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of a dungeon's module. Both dungeons' modules have these same columns.
namespace velmora::DungeonRows {

using Mapping = ActivityMapping;

// One run of a dungeon: when it can be previewed and unlocked, and which map it plays.
struct ActivityConfig : PreviewedOpenCondition {
  int Id = 0;
  int LevelGroupId = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, OpenTypePreview, LevelGroupId);
};

// What a box holds.
struct RewardsDungeon {
  int Id = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RewardsDungeon, Id, RewardIds, Nums);
};

// One point of a map. The rows of one LevelGroupId, in sheet order, are that map's points.
struct LevelGroup {
  int LevelId = 0;
  int LevelGroupId = 0;
  // The level number shown.
  int LevelTip = 0;
  // The row of the dungeon's level table.
  int DungeonLevelId = 0;
  // 0 a level, 1 a box.
  int RewardsPos = 0;
  // Coins for a level's first clear.
  int SettlementRewards = 0;
  // The box's picture.
  int BoxId = 0;
  int BoxRewardsId = 0;

  FIELDS(LevelGroup, LevelId, LevelGroupId, LevelTip, DungeonLevelId, RewardsPos, SettlementRewards, BoxId,
         BoxRewardsId);
};

// A dungeon's module, with its sheets in the order that dungeon reads them.
template <class Self>
struct DungeonModule : ConfigModule<Self> {
  DungeonModule(ModuleDescription description, bool rewardsFirst) : ConfigModule<Self>(std::move(description)) {
    this->template AddSheet<Mapping>("Mapping");
    if (rewardsFirst) this->template AddSheet<RewardsDungeon>("RewardsDungeon");
    this->template AddSheet<ActivityConfig>("ActivityConfig");
    if (!rewardsFirst) this->template AddSheet<RewardsDungeon>("RewardsDungeon");
    this->template AddSheet<LevelGroup>("LevelGroup");
  }
};

}  // namespace velmora::DungeonRows

#pragma once

#include <vector>

#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of the level rush: which track a group runs, the track, and what its boxes hold.
namespace velmora::LevelRush {

using Mapping = ActivityMapping;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // A box stands on every so many steps.
  int ChestInterval = 0;
  int MaxLevel = 0;
  // The boxes' contents, the first box first.
  std::vector<int> RewardBoxList;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, ChestInterval, MaxLevel, RewardBoxList);
};

struct RewardBoxConfig {
  int Id = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(RewardBoxConfig, Id, RewardIds, Nums);
};

}  // namespace velmora::LevelRush

namespace velmora {

struct LevelRushConfigManager : ConfigModule<LevelRushConfigManager> {
  LevelRushConfigManager() : ConfigModule({"config_level_rush", "Configs/UserGroup/levelrush", 38}) {
    AddSheet<LevelRush::Mapping>("Mapping");
    AddSheet<LevelRush::ActivityConfig>("ActivityConfig");
    AddSheet<LevelRush::RewardBoxConfig>("RewardBoxConfig");
  }
};

// What the rush's own entry in the activity list carries.
struct ActivityLevelRushConfigManager : PublicConfigSheets, Singleton<ActivityLevelRushConfigManager> {};

}  // namespace velmora

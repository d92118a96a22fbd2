#pragma once

#include <vector>

#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of the baskets: which set-up a group gets, the baskets' counts and what each basket pays.
namespace velmora::Mushroom {

using Mapping = ActivityMapping;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // One is drawn for each run.
  std::vector<int> RewardGroupId;
  // The count of each basket, ascending; the last is the whole bar.
  std::vector<int> ChestData;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardGroupId, ChestData);
};

// The k-th row of a group pays the k-th basket.
using RewardsMushroom = GroupRewards;

}  // namespace velmora::Mushroom

namespace velmora {

struct MushroomConfigManager : MappedModule<MushroomConfigManager, Mushroom::ActivityConfig> {
  MushroomConfigManager() : MappedModule({"config_activity_mushroom", "Configs/UserGroup/activity_mushroom", 43, 43}) {
    AddSheet<Mushroom::RewardsMushroom>("RewardsMushroom");
  }
};

struct ActivityMushroomConfigManager : PublicConfigSheets, Singleton<ActivityMushroomConfigManager> {};

}  // namespace velmora

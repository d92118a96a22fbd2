#pragma once

#include <vector>

#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of a streak ladder, the same for the balloon and the seabed.
namespace velmora::StreakLadder {

// The first row names the ladder that the player's group climbs.
using Mapping = ActivityMapping;

struct ActivityConfig : PreviewedOpenCondition {
  int Id = 0;
  // The top layer.
  int LaayerData = 0;
  // The layers that carry a box, in box order, and each box's art.
  std::vector<int> ChestId;
  std::vector<int> ChestArtId;
  // One is drawn for each run of the ladder.
  std::vector<int> RewardsId;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, OpenTypePreview, LaayerData, ChestId, ChestArtId, RewardsId);
};

// The k-th row of a group pays the k-th box.
using RewardsBallon = GroupRewards;

// A ladder's module of the config hub; each ladder names its own.
template <class T>
class LadderConfigModule : public MappedModule<T, ActivityConfig> {
 protected:
  explicit LadderConfigModule(ModuleDescription description) : MappedModule<T, ActivityConfig>(std::move(description)) {
    this->template AddSheet<RewardsBallon>("RewardsBallon");
  }
};

using ActivityConfigSheets = PublicConfigSheets;

}  // namespace velmora::StreakLadder

namespace velmora {

struct StreakBallonConfigManager : StreakLadder::LadderConfigModule<StreakBallonConfigManager> {
  StreakBallonConfigManager()
      : LadderConfigModule({"config_activity_streak_ballon", "Configs/UserGroup/activity_streak_ballon", 41}) {}
};

struct StreakSeabedConfigManager : StreakLadder::LadderConfigModule<StreakSeabedConfigManager> {
  StreakSeabedConfigManager()
      : LadderConfigModule({"config_activity_streak_seabed", "Configs/UserGroup/activity_streak_seabed", 44}) {}
};

struct ActivityStreakBallonConfigManager : StreakLadder::ActivityConfigSheets,
                                           Singleton<ActivityStreakBallonConfigManager> {};
struct ActivityStreakSeabedConfigManager : StreakLadder::ActivityConfigSheets,
                                           Singleton<ActivityStreakSeabedConfigManager> {};

}  // namespace velmora

#pragma once

#include <string>
#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/endless/endless_line_rows.h"

// The sheets of the endless treasure's module.
namespace velmora::EndlessTreasure {

using Mapping = EndlessLine::Mapping;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  std::vector<int> RewardLines;
  // The picture of a box.
  std::string AtlasName;
  std::string ImageName;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardLines, AtlasName, ImageName);
};

// A step. The chest that it pays has the step's id; the one that it shows is Reward. The shipped steps keep the two
// equal.
struct RewardLine {
  int Id = 0;
  int Reward = 0;
  int Guarantee = 0;
  int ShopId = 0;
  int RvCount = 0;
  std::string PlaceId;

  FIELDS(RewardLine, Id, Reward, Guarantee, ShopId, RvCount, PlaceId);
};

// Type 1: a single reward, shown by its first item; any other: a box.
struct Chests {
  int Id = 0;
  int Type = 0;
  std::vector<int> Rewards;
  std::vector<int> RewardsCount;

  FIELDS(Chests, Id, Type, Rewards, RewardsCount);
};

struct TreasureModule : ConfigModule<TreasureModule> {
  TreasureModule() : ConfigModule({"config_endless_treasure", "Configs/UserGroup/endless_treasure", 38}) {
    AddSheet<Mapping>("Mapping");
    AddSheet<ActivityConfig>("ActivityConfig");
    AddSheet<RewardLine>("RewardLine");
    AddSheet<Chests>("Chests");
  }
};

}  // namespace velmora::EndlessTreasure

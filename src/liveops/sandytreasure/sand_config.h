#pragma once

#include <string>
#include <vector>

#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of a sand treasure: which set-up a group digs, the pools of items buried under each layer, the shovels
// that wins earn and what the chests pay.
namespace velmora::SandyTreasure {

using Mapping = ActivityMapping;

struct ActivityConfig : PreviewedOpenCondition {
  int Id = 0;
  // The layers parted by ":", each the pools it may bury parted by ",": "3:5,6:7:8,9,10:11".
  std::string LayerDatas;
  // The box art of each layer, parted by ",".
  std::string BoxArtId;
  std::vector<int> ChestArtId;
  // One of each is drawn for a run.
  std::vector<int> RewardIds;
  std::vector<int> ShovelIds;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, OpenTypePreview, LayerDatas, BoxArtId, ChestArtId, RewardIds,
         ShovelIds);
};

// The items buried under one layer; item k is entry k of each text column. Positions are "x,y" parted by ":", the
// cells of an item its numbers from 1 parted by "," and the items parted by ":".
struct SandyPool {
  int Id = 0;
  int PlaidData = 0;
  int ItemData = 0;
  std::string ItemResourceId;
  std::string ItemResourcePosId;
  std::string ItemResourceZoom;
  std::string ItemResourceAngle;
  std::string ItemPosId;
  std::string ItemTargetPosId;
  std::string ItemTargetZoom;
  std::string ItemTargetAngle;

  FIELDS(SandyPool, Id, PlaidData, ItemData, ItemResourceId, ItemResourcePosId, ItemResourceZoom, ItemResourceAngle,
         ItemPosId, ItemTargetPosId, ItemTargetZoom, ItemTargetAngle);
};

// The shovels of consecutive counted wins; rows of one id follow one another, and the whole starts again after its
// last entry.
struct ShovelData {
  int Id = 0;
  std::vector<int> ShovelNums;

  FIELDS(ShovelData, Id, ShovelNums);
};

// The k-th row of a group pays the k-th chest.
using RewardsTreasure = GroupRewards;

// A sand treasure's module of the config hub; each mode names its own.
template <class T>
class SandConfigModule : public MappedModule<T, ActivityConfig> {
 protected:
  explicit SandConfigModule(ModuleDescription description) : MappedModule<T, ActivityConfig>(std::move(description)) {
    this->template AddSheet<SandyPool>("SandyPool");
    this->template AddSheet<ShovelData>("ShovelData");
    this->template AddSheet<RewardsTreasure>("RewardsTreasure");
  }
};

using ActivityConfigSheets = PublicConfigSheets;

}  // namespace velmora::SandyTreasure

namespace velmora {

struct SandyTreasureConfigManager : SandyTreasure::SandConfigModule<SandyTreasureConfigManager> {
  SandyTreasureConfigManager()
      : SandConfigModule({"config_activity_sandytreasure", "Configs/UserGroup/activity_sandytreasure", 47}) {}
};

struct ActivitySandyTreasureConfigManager : SandyTreasure::ActivityConfigSheets,
                                            Singleton<ActivitySandyTreasureConfigManager> {};

}  // namespace velmora

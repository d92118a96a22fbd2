#pragma once

#include <string>
#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/config_module.h"

// The sheets of a pass's config module. Every pass has the same columns.
namespace velmora {

struct PassTraits;

// Which configuration the players of a group are pinned to.
struct PassMapping {
  int Id = 0;
  int UserGroup = 0;
  int TreasureId = 0;
  // A player pinned already moves once to the current TreasureId.
  bool IsOpen = false;

  FIELDS(PassMapping, Id, UserGroup, TreasureId, IsOpen);
};

struct PassActivityConfig : OpenCondition {
  int ActivityId = 0;
  int GroupId = 0;
  // The shop row of the gold pass.
  int ShopId = 0;

  FIELDS(PassActivityConfig, ActivityId, OpenType, OpenTypeParam, GroupId, ShopId);
};

// A level of the ladder, or after the last level the final gold chest. Ids run 1, 2, 3 … in sheet order.
struct PassReward {
  int Id = 0;
  int GroupId = 0;
  std::vector<int> NormalRewardId;
  std::vector<int> NormalRewardNum;
  // A chest picture instead of the first item; 0 for none.
  int FreeChestIconId = 0;
  std::vector<int> GoldRewardID;
  std::vector<int> GoldRewardNum;
  // The wins at which the level is reached; on the chest's row, where counting stops.
  int UnlockLevelNum = 0;
  int PayChestIconId = 0;

  FIELDS(PassReward, Id, GroupId, NormalRewardId, NormalRewardNum, FreeChestIconId, GoldRewardID, GoldRewardNum,
         UnlockLevelNum, PayChestIconId);
};

// The pass's module of the config hub: its mapping, its configurations and its ladder.
class PassConfigModule final : public ConfigManagerBase {
 public:
  explicit PassConfigModule(const PassTraits& traits);
};

// The rows that the server's activity list sends with a pass. Nothing reads them yet.
struct PassPublicConfig {
  int Id = 0;

  FIELDS(PassPublicConfig, Id);
};

class PassActivityConfigs {
 public:
  // A text that is not JSON, or a sheet that is not rows, is logged and leaves an empty list.
  void InitFromServerData(const std::string& configJson);
  const std::vector<PassPublicConfig>& PublicConfigs() const { return _publicConfigs; }

 private:
  std::vector<PassPublicConfig> _publicConfigs;
};

}  // namespace velmora

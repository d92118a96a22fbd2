#pragma once

#include <vector>

#include "liveops/core/config_hub/config_module.h"

// The triple-match mode's segment settings from the config hub: which level tables, store offers, recharge gift, pass
// and revive gift a player's segment gets.
namespace velmora::TMatchLevel {

struct Mapping {
  int Id = 0;
  int UserGroup = 0;
  int LevelUserGroup = 0;
  int IapGroup = 0;
  int RechargeGroup = 0;
  int BpGroup = 0;
  int ReviveGroup = 0;

  FIELDS(Mapping, Id, UserGroup, LevelUserGroup, IapGroup, RechargeGroup, BpGroup, ReviveGroup);
};

struct Store {
  int Id = 0;
  int IapGroup = 0;
  int ShopId = 0;
  int OrderId = 0;
  int PopUp = 0;

  FIELDS(Store, Id, IapGroup, ShopId, OrderId, PopUp);
};

struct Recharge {
  int Id = 0;
  int RechargeGroup = 0;
  bool IsOpen = false;
  int OpenLevel = 0;
  std::vector<int> Gifts;
  std::vector<int> FinalRewardId;
  std::vector<int> FinalRewardCnt;

  FIELDS(Recharge, Id, RechargeGroup, IsOpen, OpenLevel, Gifts, FinalRewardId, FinalRewardCnt);
};

struct ReviveMapping {
  int Id = 0;
  int ReviveGroup = 0;
  bool IsOpen = false;
  int OpenLevel = 0;
  int FirstShow = 0;
  // Seconds.
  int Cd = 0;
  std::vector<int> Gift1, Gift2, Gift3;

  FIELDS(ReviveMapping, Id, ReviveGroup, IsOpen, OpenLevel, FirstShow, Cd, Gift1, Gift2, Gift3);
};

}  // namespace velmora::TMatchLevel

namespace velmora {

struct TMatchLevelConfigManager : ConfigModule<TMatchLevelConfigManager> {
  // Without a mapping row.
  static constexpr int kDefaultLevelUserGroup = 300;
  static constexpr int kDefaultGroup = 100;

  TMatchLevelConfigManager() : ConfigModule({"config_tmatchlevel", "Configs/RcJson/UserGroup/tmatchlevel", 29, 1}) {
    AddSheet<TMatchLevel::Mapping>("Mapping");
    AddSheet<TMatchLevel::Store>("Store");
    AddSheet<TMatchLevel::Recharge>("Recharge");
    AddSheet<TMatchLevel::ReviveMapping>("ReviveMapping");
  }

  // The segment's first mapping row; null with neither server data nor fallback.
  RowPtr<TMatchLevel::Mapping> FirstMapping() { return GetFirstConfig<TMatchLevel::Mapping>(); }
  int LevelUserGroup() {
    const auto mapping = FirstMapping();
    return mapping ? mapping->LevelUserGroup : kDefaultLevelUserGroup;
  }
};

}  // namespace velmora

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/config_sheet.h"
#include "economy/items/item_config.h"
#include "framework/core/manager.h"

namespace velmora {
namespace GameConfig {

// A product of the triple-match store.
struct Shop {
  int Id = 0;
  float Price = 0;
  int ProductType = 0;
  int PurchaseType = 0;
  std::string Product_id;
  std::string Product_id_ios;
  std::string Name;
  std::string Description;
  std::string Image;
  int Amount = 0;
  float Discount = 0;
  bool OnSale = false;
  bool OnMainPage = false;
  int Best_deal = 0;
  int LmtNum = 0;
  float ShowDiscount = 0;
  std::string Icon;
  int TargetAvgCost = 0;
  std::string BuyBI;

  FIELDS(Shop, Id, Price, ProductType, PurchaseType, Product_id, Product_id_ios, Name, Description, Image, Amount,
         Discount, OnSale, OnMainPage, Best_deal, LmtNum, ShowDiscount, Icon, TargetAvgCost, BuyBI);
};

struct GlobalNumber {
  int Id = 0;
  std::string Key;
  float Value = 0;
  std::string Desc;
  std::string Log;

  FIELDS(GlobalNumber, Id, Key, Value, Desc, Log);
};

// A tutorial step of the catalogue; the mode's own tutorials read their own table.
struct ZoderurAzedozoGuide {
  int Id = 0;
  std::string GuideId;
  std::string Desc;
  std::string TextGuide;
  std::string Bi;
  bool SaveFlag = false;
  std::string SaveGroup;
  int TriggerPosition = 0;
  std::string TriggerParam;
  int TriggerLimit = 0;
  std::optional<std::vector<int>> TargetTypes;
  std::optional<std::vector<std::string>> TargetParams;
  int ActionTrigger = 0;
  std::string ActionParam;
  bool ClickAnyWhereToFinish = false;
  bool RectShape = false;
  bool ClearMask = false;
  int ArrowPos = 0;
  std::string NpcName;
  int NpcPos = 0;

  FIELDS(ZoderurAzedozoGuide, Id, GuideId, Desc, TextGuide, Bi, SaveFlag, SaveGroup, TriggerPosition, TriggerParam,
         TriggerLimit, TargetTypes, TargetParams, ActionTrigger, ActionParam, ClickAnyWhereToFinish, RectShape,
         ClearMask, ArrowPos, NpcName, NpcPos);
};

}  // namespace GameConfig

// The catalogue of items and products that the triple-match mode shares with the wallet and the store.
class GameConfigManager : public Manager<GameConfigManager> {
 public:
  const Rows<ItemConfig>& ItemConfigList() { return _items.All(); }
  const Rows<GameConfig::Shop>& ShopList() { return _shop.All(); }
  const Rows<GameConfig::GlobalNumber>& GlobalNumberList() { return _numbers.All(); }
  const Rows<GameConfig::ZoderurAzedozoGuide>& GuideList() { return _guides.All(); }

 private:
  ConfigSheet<ItemConfig> _items{"game_itemconfig"};
  ConfigSheet<GameConfig::Shop> _shop{"game_shop"};
  ConfigSheet<GameConfig::GlobalNumber> _numbers{"game_globalnumber"};
  ConfigSheet<GameConfig::ZoderurAzedozoGuide> _guides{"game_guide"};
};

// The catalogue's number settings. A missing one reads as 0.
class GameConfigModel : public Manager<GameConfigModel> {
 public:
  // The sheets load when they are first asked for, so loading has nothing to prepare.
  void Init() {}
  float GetGlobalFloatConfig(std::string_view key);
  int GetGlobalNumberConfig(std::string_view key);

 private:
  std::optional<std::map<std::string, float, std::less<>>> _numbers;
};

}  // namespace velmora

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/items/config_sheet.h"
#include "framework/core/manager.h"

namespace velmora {

enum class eStoreItemStyle { Small = 1, Big = 2 };
enum class eStorePage { Home = 1, Main = 2 };
enum class eStoreItemTag { Like = 1, Hot = 2 };

namespace StoreConfig {

// The panels of the store's main page. Paddings are left, right, top, bottom.
struct Base {
  int Id = 0;
  std::vector<int> MainShowType;  // An eStoreItemStyle for each panel: a row of big cells, or a grid of small ones.
  std::vector<int> BigPadding;
  float BigSpace = 0;
  std::vector<int> SmallPadding;
  std::vector<float> SmallCellSize;
  std::vector<float> SmallSpace;
  int SmallConstraintCount = 0;  // The rows of a grid.

  FIELDS(Base, Id, MainShowType, BigPadding, BigSpace, SmallPadding, SmallCellSize, SmallSpace, SmallConstraintCount);
};

// A kind of offer. Higher orders come first.
struct StoreItemType {
  std::string Id;
  int Style = 0;               // An eStoreItemStyle.
  int MainShowArea = 0;        // The panel that holds it.
  std::vector<int> HomeOrder;  // For each slot of the home page.
  int MainOrder = 0;

  FIELDS(StoreItemType, Id, Style, MainShowArea, HomeOrder, MainOrder);
};

// An offer.
struct StoreItem {
  int Id = 0;
  std::string ItemType;
  std::vector<int> Area;  // The eStorePages that show it.
  int Order = 0;          // The level of spending that it suits.
  int Tag = 0;            // An eStoreItemTag.
  std::optional<std::string> Ratio;
  std::string Prefab;
  std::string Name;
  std::string Icon;
  bool ShowSaleIcon = false;
  int BuyCount = 0;  // Purchases a day; 0 for no limit.
  int IapId = 0;
  std::vector<int> Items;
  std::vector<int> ItemsCount;
  int BuyBI = 0;

  FIELDS(StoreItem, Id, ItemType, Area, Order, Tag, Ratio, Prefab, Name, Icon, ShowSaleIcon, BuyCount, IapId, Items,
         ItemsCount, BuyBI);
};

struct DailyGift {
  int Id = 0;
  std::vector<int> ItemID;
  std::vector<int> ItemNum;

  FIELDS(DailyGift, Id, ItemID, ItemNum);
};

}  // namespace StoreConfig

// The tables of the triple-match mode's item store.
class StoreConfigManager : public Manager<StoreConfigManager> {
 public:
  const Rows<StoreConfig::Base>& BaseList() { return _base.All(); }
  const Rows<StoreConfig::StoreItemType>& StoreItemTypeList() { return _itemTypes.All(); }
  const Rows<StoreConfig::StoreItem>& StoreItemList() { return _items.All(); }
  const Rows<StoreConfig::DailyGift>& DailyGiftList() { return _dailyGifts.All(); }

 private:
  ConfigSheet<StoreConfig::Base> _base{"store_base"};
  ConfigSheet<StoreConfig::StoreItemType> _itemTypes{"store_storeitemtype"};
  ConfigSheet<StoreConfig::StoreItem> _items{"store_storeitem"};
  ConfigSheet<StoreConfig::DailyGift> _dailyGifts{"store_dailygift"};
};

}  // namespace velmora

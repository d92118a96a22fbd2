#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/config_sheet.h"
#include "engine/data/fields.h"
#include "framework/core/manager.h"

namespace velmora {

namespace Rc {

// One offer of the mode's store: the shop row it sells, its cell and its limit.
struct TMStore {
  int Id = 0;
  std::string Price;
  int StoreId = 0;
  int PurchaseType = 0;
  // 1 a coin offer, 2 a pack offer.
  int ShopType = 0;
  std::vector<int> ItemId;
  std::vector<int> ItemCnt;
  std::string Atlas;
  std::string Icon;
  std::string Name;
  std::string Desc;
  // 1 the second pack layout.
  int BgType = 0;
  int Market = 0;
  int ShowDiscount = 0;
  // Purchases before the follow-ups take its place; 0 or less without a limit.
  int LmtNum = 0;
  std::optional<std::vector<int>> BundleList;

  FIELDS(TMStore, Id, Price, StoreId, PurchaseType, ShopType, ItemId, ItemCnt, Atlas, Icon, Name, Desc, BgType, Market,
         ShowDiscount, LmtNum, BundleList);
};

}  // namespace Rc

// The store's table, read at its first request.
class TMStoreConfigManager : public Manager<TMStoreConfigManager> {
 public:
  static constexpr std::string_view kFolder = "Configs/RcJson/TMatchConfig/tmstore_";

  const Rows<Rc::TMStore>& TMStoreList() { return _rows.All(); }
  // Only "tmstore"; any other name throws std::out_of_range.
  void tryLoad(std::string_view subModule);
  RowPtr<Rc::TMStore> GetShopCfgById(int id);
  RowPtr<Rc::TMStore> GetShopCfgByShopId(int shopId);

 private:
  ConfigSheet<Rc::TMStore> _rows{"tmstore", kFolder};
};

}  // namespace velmora

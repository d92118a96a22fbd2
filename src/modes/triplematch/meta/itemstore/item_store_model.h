#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "configs/core/table.h"
#include "economy/items/store_config_manager.h"
#include "engine/core/ordered_map.h"
#include "engine/data/enum_names.h"
#include "framework/core/manager.h"
#include "shop/core/bundle_store_config.h"
#include "storage/records/activities/triple_match_records.h"

namespace velmora {

class Node;
class Component;

namespace Store {

class UIStoreItem;

NAMED_ENUM(eStoreItemType, None = 0, Bundle = 1, BundleLimit = 2, DailyGift = 3, Diamond = 4, Gold = 5, Energy = 6);
NAMED_ENUM(StoreSaleGemType, Normal = 0, HandselMultiples = 1, SecondDiscount = 2, BuyGetFree = 3, BuyGetSpin = 4);
NAMED_ENUM(StoreSaleGemDisplayStyle, None = 0, Button = 1, RedPoint = 2);

using StoreRow = RowPtr<StoreConfig::StoreItem>;
using StoreRows = std::vector<StoreRow>;
using BundleRow = RowPtr<BundleStore::Bundle>;

// One timed sale of one shop id.
struct SaleConfig {
  int ShopItemId = 0;
  StoreSaleGemType ConfiguredType = StoreSaleGemType::Normal;
  std::string StoreSaleInsId;
  int StoreSaleData1 = 0;               // Buy-get-free: the purchases before the free card.
  int StoreSaleData2 = 0;               // Second discount: the badge's number; buy-get-free: how many the card gives.
  int StoreSaleData3 = 0;               // Second discount: the shop id sold in its place.
  uint64_t StartTime = 0, EndTime = 0;  // Milliseconds since 1970.
  bool ManualEnd = false;
  StoreSaleGemDisplayStyle DisplayStyle = StoreSaleGemDisplayStyle::None;
  std::string OpenType, OpenTypeParam, Config;

  // The type in force now: the configured one within its window and while not ended by hand, else Normal.
  StoreSaleGemType GetStoreSaleType(bool ignoreEndTime = false) const;
  StoreSaleGemType StoreSaleType() const { return GetStoreSaleType(false); }
};

// What decides, for one kind of offer, which rows show, in what order, what they sell and which cell shows them.
class ItemTypeBase {
 public:
  virtual ~ItemTypeBase() = default;

  virtual bool IsAvailable(const StoreRow& row) const;
  virtual void Sort(eStorePage page, StoreRows& rows) const;
  virtual std::string GetResPath(const StoreRow& row) const;
  virtual StoreRow GetStoreItemByIapId(int iapId) const;
  virtual BundleRow GetBundleConfig(int storeId) const;
  // Below 1: the row is priced by its bundle row in a currency of the game.
  virtual int GetIapId(const StoreRow& row) const;
  virtual std::vector<int> GetItemsType(const StoreRow& row) const;
  virtual std::vector<int> GetItems(const StoreRow& row) const;
  virtual std::vector<int> GetItemsCount(const StoreRow& row) const;
  virtual int GetDiscount(const StoreRow& row) const;
  // Makes the kind's cell component on a node that has none.
  virtual UIStoreItem* AddUIType(Node& node) const = 0;

  // The node's cell, added when it has none; null when what the node has is not a cell.
  UIStoreItem* GetOrAddItemCom(Node& node) const;

  static constexpr auto kResFolder = "ZoderurAzedozo/RcSystem/Store/Prefabs/";
};

// Kinds that order their home rows by the player's spending.
class ItemTypeSpending : public ItemTypeBase {
 public:
  void Sort(eStorePage page, StoreRows& rows) const override;
  StoreRow GetStoreItemByIapId(int) const override { return nullptr; }
  std::vector<int> GetItems(const StoreRow&) const override { return {}; }
  std::vector<int> GetItemsCount(const StoreRow&) const override { return {}; }
};

class ItemTypeBundle : public ItemTypeSpending {
 public:
  int GetIapId(const StoreRow&) const override { return 0; }
  UIStoreItem* AddUIType(Node& node) const override;
};
class ItemTypeBundleLimit : public ItemTypeBase {
 public:
  StoreRow GetStoreItemByIapId(int) const override { return nullptr; }
  int GetIapId(const StoreRow&) const override { return 0; }
  std::vector<int> GetItems(const StoreRow&) const override { return {}; }
  std::vector<int> GetItemsCount(const StoreRow&) const override { return {}; }
  UIStoreItem* AddUIType(Node& node) const override;
};
class ItemTypeDailyGift : public ItemTypeBase {
 public:
  UIStoreItem* AddUIType(Node& node) const override;
};
class ItemTypeDiamond : public ItemTypeSpending {
 public:
  int GetIapId(const StoreRow&) const override { return 1; }
  UIStoreItem* AddUIType(Node& node) const override;
};
class ItemTypeEnergy : public ItemTypeSpending {
 public:
  int GetIapId(const StoreRow&) const override { return 0; }
  UIStoreItem* AddUIType(Node& node) const override;
};
class ItemTypeGold : public ItemTypeSpending {
 public:
  int GetIapId(const StoreRow&) const override { return 0; }
  UIStoreItem* AddUIType(Node& node) const override;
};
class ItemTypeRemoveAds : public ItemTypeBase {
 public:
  int GetIapId(const StoreRow&) const override { return 0; }
  UIStoreItem* AddUIType(Node& node) const override;
};

// The item-type store: its rows, a kind object for each item type, the two pages, the daily purchase counts, and
// the timed sales of its shop ids with their free cards.
class Model : public Manager<Model> {
 public:
  static constexpr auto kPurchaseSuccess = "PURCHASE_SUCCESS";
  static constexpr auto kClaimFreeSuccess = "STORE_CLAIM_FREE_SUCCESS";

  static RowPtr<StoreConfig::Base> GetConfigBase();

  void Init();
  // Init's work over these rows in place of the sheets'.
  void Build(const Rows<StoreConfig::StoreItemType>& types, const Rows<StoreConfig::StoreItem>& items);
  void Dispose();
  bool IsInit() const { return isinit; }

  const StoreRows& AllRows() const { return _rows; }
  const ItemTypeBase* GetProxy(const std::string& itemType) const;
  RowPtr<StoreConfig::StoreItemType> GetStoreItemTypeConfig(const std::string& itemType) const;

  StoreRows GetItems(eStorePage page) const;
  StoreRows GetItemsMain(eStoreItemStyle style) const;
  StoreRows GetItemsHome(eStoreItemStyle style) const;
  StoreRows GetItemsByItemType(eStorePage page, const std::string& itemType) const;
  const std::vector<BundleRow>& GetBundleStore();

  std::shared_ptr<StorageStoreItem> GetStorageItem(int shopId);
  int GetTodayBuyCount(int shopId);
  void AddItemCount(int shopId);

  // Sales.
  const SaleConfig* GetSaleConfigByShopId(int shopId) const;
  // Null without a sale of a type other than Normal.
  std::shared_ptr<StorageStoreSaleItem> GetSaleItem(int shopItemId);
  bool IsClaim(int shopItemId);
  int GetBuyCount(int shopItemId);
  bool GiftHas(int shopId);
  bool GiftCanClaim(int shopId);
  void AddBuyCount(int shopItemId);
  // Marks the card claimed, grants its goods and tells the cells. False when it could not be claimed.
  bool ClaimFree(int shopItemId);
  void SendActivityBi();
  const SaleConfig* GetDiscountOne() const;

  // A paid purchase of the mode: the day's count, the sale's count, then the cells are told.
  void CountPurchase(int shopId);

  // The sales as the server sends them; they replace those held.
  void SetSales(std::vector<SaleConfig> sales);
  // Asks the server for the shop's sales.
  void FetchSales();
  // Asks again for sales that no answer has brought yet, as at a start while the server was away, once logged in: the
  // mode's lobby and store ask as they open.
  void FetchSalesIfOwed();
  static StoreSaleGemType SaleTypeFromText(const std::string& text);

  // The node under which the cells are parked between openings.
  Node& PoolRoot() { return OwnNode(); }

 private:
  void BuildMain();

  StoreRows _rows;  // In sheet order.
  std::map<int, StoreRow> _configs;
  std::map<std::string, RowPtr<StoreConfig::StoreItemType>> _configsType;
  std::map<std::string, std::unique_ptr<ItemTypeBase>> _typeProxy;
  std::map<int, std::vector<std::vector<std::string>>> _homePosOrder;
  StoreRows _itemsMain;
  std::optional<std::vector<BundleRow>> _bundlesStore;
  OrderedMap<int, SaleConfig> SaleConfigs;
  bool isinit = false;
  // Whether an answer has brought the sales, and how many asks await theirs.
  bool _salesCame = false;
  int _salesAsked = 0;
};

// "Store.ItemType" followed by the item type's name makes its kind; null for a name that is no kind.
std::unique_ptr<ItemTypeBase> MakeItemType(const std::string& className);

}  // namespace Store
}  // namespace velmora

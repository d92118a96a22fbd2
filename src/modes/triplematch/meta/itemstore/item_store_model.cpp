/*
 * Builds the store's pages from the config sheets and counts what was bought, per day and per
 * sale. Build makes a kind object for each known item type and works out the Main order and the
 * Home positions; the page getters then filter by the kind's availability on each call. Sales
 * arrive through FetchSales and are replaced whole by SetSales, while the player's counts and
 * claimed cards live in storage. CountPurchase raises both counts and then tells listeners; once
 * enough are counted, ClaimFree gives the sale's card. Until Init or Build has run, the page
 * getters have no rows to return.
 */
#include "modes/triplematch/meta/itemstore/item_store_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "configs/global_config_manager.h"
#include "economy/items/item_model.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "network/server_time.h"
#include "proto/shop.pb.h"
#include "shop/core/store_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora::Store {
namespace {

constexpr auto kBuyGetFree = "BuyGetFree";

bool HasArea(const StoreConfig::StoreItem& row, eStorePage page) {
  return std::ranges::find(row.Area, static_cast<int>(page)) != row.Area.end();
}

StorageActivity* Activity() {
  auto* game = StorageManager::GetStorage<StorageM3Game>();
  return game ? &game->ActivityData() : nullptr;
}

[[noreturn]] void BadPage() { throw std::out_of_range("page"); }

template <class Kind>
std::unique_ptr<ItemTypeBase> Make() {
  return std::make_unique<Kind>();
}

}  // namespace

// The server dates its sales: they run by its clock, as the connection carries it on, and not by a phone's clock moved
// a week back or on, which showed a running sale as not yet begun or already ended.
StoreSaleGemType SaleConfig::GetStoreSaleType(bool ignoreEndTime) const {
  if (ConfiguredType == StoreSaleGemType::Normal) return StoreSaleGemType::Normal;
  const uint64_t now = TimeUtils::ServerMilliseconds();
  // Both bounds are exclusive: with StartTime 1000 and EndTime 2000, times 1001 to 1999 count.
  // `ignoreEndTime` lifts only the end; a sale not yet begun or ended by hand is still Normal.
  const bool inWindow = StartTime < now && (ignoreEndTime || now < EndTime);
  return !ManualEnd && inWindow ? ConfiguredType : StoreSaleGemType::Normal;
}

// Builds a new object on each call, owned by the caller. An unknown name gives null, which Build
// relies on to leave that type out, so a new kind needs an entry here.
std::unique_ptr<ItemTypeBase> MakeItemType(const std::string& className) {
  static const std::map<std::string, std::unique_ptr<ItemTypeBase> (*)(), std::less<>> kinds = {
      {"Store.ItemTypeBundle", &Make<ItemTypeBundle>},       {"Store.ItemTypeBundleLimit", &Make<ItemTypeBundleLimit>},
      {"Store.ItemTypeDailyGift", &Make<ItemTypeDailyGift>}, {"Store.ItemTypeDiamond", &Make<ItemTypeDiamond>},
      {"Store.ItemTypeEnergy", &Make<ItemTypeEnergy>},       {"Store.ItemTypeGold", &Make<ItemTypeGold>},
      {"Store.ItemTypeRemoveAds", &Make<ItemTypeRemoveAds>},
  };
  const auto found = kinds.find(className);
  return found == kinds.end() ? nullptr : found->second();
}

// Kinds

bool ItemTypeBase::IsAvailable(const StoreRow&) const { return true; }

void ItemTypeBase::Sort(eStorePage, StoreRows& rows) const {
  std::ranges::stable_sort(rows, {}, [](const StoreRow& row) { return row->Id; });
}

std::string ItemTypeBase::GetResPath(const StoreRow& row) const { return kResFolder + row->Prefab; }

StoreRow ItemTypeBase::GetStoreItemByIapId(int iapId) const {
  return FindRow(Model::Instance().AllRows(), &StoreConfig::StoreItem::IapId, iapId);
}

BundleRow ItemTypeBase::GetBundleConfig(int storeId) const {
  return FindRow(Model::Instance().GetBundleStore(), &BundleStore::Bundle::StoreId, storeId);
}

int ItemTypeBase::GetIapId(const StoreRow& row) const { return row->IapId; }
std::vector<int> ItemTypeBase::GetItemsType(const StoreRow&) const { return {0}; }
std::vector<int> ItemTypeBase::GetItems(const StoreRow& row) const { return row->Items; }
std::vector<int> ItemTypeBase::GetItemsCount(const StoreRow& row) const { return row->ItemsCount; }
int ItemTypeBase::GetDiscount(const StoreRow&) const { return 0; }

// Keeps a cell the node already has, so that a reused node does not gain a second one.
UIStoreItem* ItemTypeBase::GetOrAddItemCom(Node& node) const {
  if (UIStoreItem* cell = node.Get<UIStoreItem>().Get()) return cell;
  return AddUIType(node);
}

// On Home, offers whose Order lies nearest to the player's average spend in dollars per active day
// come first. Revenue of 1500 cents over 4 days gives 3.75, so an Order of 4 stands before one of
// 10. With no active days the whole revenue serves as the average, and without storage it is 0.
void ItemTypeSpending::Sort(eStorePage page, StoreRows& rows) const {
  if (page == eStorePage::Main) return ItemTypeBase::Sort(page, rows);
  if (page != eStorePage::Home) BadPage();

  const auto* common = StorageManager::FindStorage<StorageCommon>();
  const float cents = common ? static_cast<float>(common->RevenueUSDCents()) : 0.f;
  const uint32_t days = common ? common->ActiveData().TotalActiveDays() : 0;
  float avg = cents / 100.f;
  if (days != 0) {
    avg = cents / 100.f / static_cast<float>(days);
    DebugUtil::Log("avg = {0} / {1} / 100  = {2}", cents, days, avg);
  }
  const auto distance = [avg](const StoreRow& row) {
    // The cast cuts the distance to a whole number, so near offers tie: at 3.75, Orders 3 and 4
    // are 0.75 and 0.25 away and both count as 0. The lower Id then decides.
    return static_cast<int>(std::fabs(static_cast<float>(row->Order) - avg));
  };
  std::ranges::stable_sort(rows, [&](const StoreRow& a, const StoreRow& b) {
    const int da = distance(a), db = distance(b);
    return da != db ? da < db : a->Id < b->Id;
  });
}

UIStoreItem* ItemTypeBundle::AddUIType(Node& node) const { return node.Add<UIStoreItemBig>().Get(); }
UIStoreItem* ItemTypeBundleLimit::AddUIType(Node& node) const { return node.Add<UIStoreItemBig>().Get(); }
UIStoreItem* ItemTypeRemoveAds::AddUIType(Node& node) const { return node.Add<UIStoreItemRemoveAds>().Get(); }
UIStoreItem* ItemTypeDailyGift::AddUIType(Node& node) const { return node.Add<UIStoreItemSmall>().Get(); }
UIStoreItem* ItemTypeDiamond::AddUIType(Node& node) const { return node.Add<UIStoreItemSmall>().Get(); }
UIStoreItem* ItemTypeEnergy::AddUIType(Node& node) const { return node.Add<UIStoreItemSmall>().Get(); }
UIStoreItem* ItemTypeGold::AddUIType(Node& node) const { return node.Add<UIStoreItemSmall>().Get(); }

// The model

RowPtr<StoreConfig::Base> Model::GetConfigBase() {
  const auto& rows = StoreConfigManager::Instance().BaseList();
  return rows.empty() ? nullptr : rows.front();
}

void Model::Init() {
  if (isinit) return;
  StoreConfigManager& sheets = StoreConfigManager::Instance();
  Build(sheets.StoreItemTypeList(), sheets.StoreItemList());
}

// Starts from empty tables, so it can run again with other sheets. Types come first, because the
// Home sort reads their configs; BuildMain comes last, because it needs the kinds, the type
// configs and the rows.
void Model::Build(const Rows<StoreConfig::StoreItemType>& types, const Rows<StoreConfig::StoreItem>& items) {
  isinit = true;
  _typeProxy.clear();
  _configsType.clear();
  _configs.clear();
  _homePosOrder.clear();
  _itemsMain.clear();

  for (const auto& type : types) {
    // A kind this build does not know leaves its rows out; the rest of the store is built as usual.
    std::unique_ptr<ItemTypeBase> kind = MakeItemType("Store.ItemType" + type->Id);
    if (!kind) {
      DebugUtil::LogError("the class type:Store.ItemType{0} cannot be found", type->Id);
      continue;
    }
    _configsType[type->Id] = type;
    _typeProxy[type->Id] = std::move(kind);
    // Within its Style, a type joins one position for each entry of its HomeOrder. With {5, 2} for
    // A and {3} for B, position 0 holds A and B, and position 1 holds A alone.
    auto& positions = _homePosOrder[type->Style];
    for (size_t i = 0; i < type->HomeOrder.size(); ++i) {
      if (positions.size() < i + 1) positions.emplace_back();
      positions[i].push_back(type->Id);
    }
  }
  for (auto& [style, positions] : _homePosOrder) {
    for (size_t i = 0; i < positions.size(); ++i) {
      // The higher HomeOrder goes first, and equal ones keep the sheet's order. The index is in
      // range, since a type stands at position i only if it has an entry there.
      std::ranges::stable_sort(positions[i], std::greater{},
                               [&](const std::string& id) { return _configsType.at(id)->HomeOrder[i]; });
    }
  }
  _rows = items;
  for (const StoreRow& row : _rows) _configs[row->Id] = row;
  BuildMain();
}

// Works out Main once: rows grouped by type, each group in its kind's order, groups by falling
// MainOrder, ties by first appearance in the sheet. Availability is tested in GetItemsMain
// instead, on each call, so that a change shows without a rebuild.
void Model::BuildMain() {
  std::vector<std::pair<std::string, StoreRows>> groups;
  for (const StoreRow& row : _rows) {
    if (!HasArea(*row, eStorePage::Main)) continue;
    auto group = std::ranges::find(groups, row->ItemType, &std::pair<std::string, StoreRows>::first);
    if (group == groups.end()) group = groups.insert(groups.end(), {row->ItemType, {}});
    group->second.push_back(row);
  }
  // Rows of an item type that has no kind are on no page.
  std::erase_if(groups, [&](const auto& group) { return !GetProxy(group.first); });
  // The groups without a kind must be erased before this line, or GetProxy would give a null to
  // dereference.
  for (auto& [type, rows] : groups) GetProxy(type)->Sort(eStorePage::Main, rows);
  std::ranges::stable_sort(groups, std::greater{}, [&](const auto& group) {
    const auto config = GetStoreItemTypeConfig(group.first);
    return config ? config->MainOrder : 0;
  });
  for (auto& [type, rows] : groups) _itemsMain.insert(_itemsMain.end(), rows.begin(), rows.end());
}

void Model::Dispose() {
  if (!isinit) return;
  isinit = false;
  UIStore::ClearPool();
}

const ItemTypeBase* Model::GetProxy(const std::string& itemType) const {
  const auto found = _typeProxy.find(itemType);
  return found == _typeProxy.end() ? nullptr : found->second.get();
}

RowPtr<StoreConfig::StoreItemType> Model::GetStoreItemTypeConfig(const std::string& itemType) const {
  const auto found = _configsType.find(itemType);
  return found == _configsType.end() ? nullptr : found->second;
}

StoreRows Model::GetItemsByItemType(eStorePage page, const std::string& itemType) const {
  const ItemTypeBase* kind = GetProxy(itemType);
  if (!kind) return {};
  StoreRows rows;
  for (const StoreRow& row : _rows) {
    if (HasArea(*row, page) && row->ItemType == itemType && kind->IsAvailable(row)) rows.push_back(row);
  }
  kind->Sort(page, rows);
  return rows;
}

StoreRows Model::GetItemsMain(eStoreItemStyle style) const {
  StoreRows rows;
  for (const StoreRow& row : _itemsMain) {
    const auto type = GetStoreItemTypeConfig(row->ItemType);
    const ItemTypeBase* kind = GetProxy(row->ItemType);
    if (type && kind && type->Style == static_cast<int>(style) && kind->IsAvailable(row)) rows.push_back(row);
  }
  return rows;
}

// Gives each position at most one row, from the first type in it that still has a row not used by
// an earlier position. If A leads positions 0 and 1 with rows 11 and 12, they take 11 and 12; if A
// has only 11, position 1 passes to its next type. A position with nothing left is skipped, so the
// result can be shorter than the list of positions.
StoreRows Model::GetItemsHome(eStoreItemStyle style) const {
  StoreRows result;
  const auto positions = _homePosOrder.find(static_cast<int>(style));
  if (positions == _homePosOrder.end()) return result;
  std::set<int> taken;
  for (const auto& position : positions->second) {
    for (const std::string& type : position) {
      const StoreRows rows = GetItemsByItemType(eStorePage::Home, type);
      const auto free = std::ranges::find_if(rows, [&](const StoreRow& row) { return !taken.contains(row->Id); });
      if (free == rows.end()) continue;
      taken.insert((*free)->Id);
      result.push_back(*free);
      break;
    }
  }
  return result;
}

StoreRows Model::GetItems(eStorePage page) const {
  StoreRows rows;
  switch (page) {
    case eStorePage::Main:
      rows = GetItemsMain(eStoreItemStyle::Big);
      std::ranges::copy(GetItemsMain(eStoreItemStyle::Small), std::back_inserter(rows));
      return rows;
    case eStorePage::Home:
      rows = GetItemsHome(eStoreItemStyle::Big);
      std::ranges::copy(GetItemsHome(eStoreItemStyle::Small), std::back_inserter(rows));
      return rows;
  }
  BadPage();
}

// Keeps the result, even an empty one, so that neither the sheet is read nor the warning logged
// again at the next call. Only the first user group map counts: its BundleGroup picks the rows.
const std::vector<BundleRow>& Model::GetBundleStore() {
  if (_bundlesStore) return *_bundlesStore;
  BundleStoreConfigManager& module = BundleStoreConfigManager::Instance();
  const auto maps = module.GetConfig<BundleStore::UserGroupMap>(CacheOperate::UseCache, -1);
  std::vector<BundleRow> rows;
  if (maps.empty()) {
    DebugUtil::LogWarning("The bundle store has no user group map; the store shows no bundle prices");
  } else {
    const int group = maps.front()->BundleGroup;
    for (const auto& row : module.GetConfig<BundleStore::Bundle>(CacheOperate::None, -1))
      if (row->GroupId == group) rows.push_back(row);
  }
  _bundlesStore = std::move(rows);
  return *_bundlesStore;
}

// Daily counts

// The count is of the day of its buy time, the latest day that the clock has reached: a clock set back keeps it, so
// that neither putting the clock right nor moving it on and back again sells a day's offers twice.
std::shared_ptr<StorageStoreItem> Model::GetStorageItem(int shopId) {
  StorageActivity* activity = Activity();
  // Without storage the caller gets a loose record, so it need not test for null, but what it
  // writes there is not kept.
  if (!activity) return std::make_shared<StorageStoreItem>();
  auto record = activity->StoreItems().GetOrAdd(shopId);
  const int64_t now = TimeUtils::DeviceMilliseconds();
  // If the last buy was on day 10 and the clock goes back to day 9, 9 > 10 fails and the count
  // stays; it returns to 0 on day 11. The reset happens on reading, so GetTodayBuyCount can change
  // the record too.
  if (TimeUtils::GetDayBySeconds(now / 1000) > TimeUtils::GetDayBySeconds(record->BuyTime() / 1000)) {
    record->SetBuyCount(0);
    record->SetBuyTime(now);
  }
  return record;
}

int Model::GetTodayBuyCount(int shopId) { return GetStorageItem(shopId)->BuyCount(); }

void Model::AddItemCount(int shopId) {
  const auto record = GetStorageItem(shopId);
  const int64_t now = TimeUtils::DeviceMilliseconds();
  record->SetBuyCount(record->BuyCount() + 1);
  // The time must not go down: a purchase on day 9 after one on day 10 would otherwise store day
  // 9, and day 10 would start a new count.
  record->SetBuyTime(std::max(record->BuyTime(), now));
}

// Sales

const SaleConfig* Model::GetSaleConfigByShopId(int shopId) const { return SaleConfigs.Find(shopId); }

// Progress is kept per shop item and, below it, per StoreSaleInsId, so a sale with a new id has a
// record of its own. ConfiguredType is tested and not the window, so the record can still be
// reached after the end time. Null means no sale, a Normal one or no storage.
std::shared_ptr<StorageStoreSaleItem> Model::GetSaleItem(int shopItemId) {
  const SaleConfig* sale = GetSaleConfigByShopId(shopItemId);
  StorageActivity* activity = Activity();
  if (!sale || sale->ConfiguredType == StoreSaleGemType::Normal || !activity) return nullptr;
  const auto sales = activity->StoreSaleData().GetOrAdd(shopItemId);
  return sales->BuyInfo().GetOrAdd(sale->StoreSaleInsId);
}

bool Model::IsClaim(int shopItemId) {
  const auto record = GetSaleItem(shopItemId);
  return record && record->IsClaimCard();
}

int Model::GetBuyCount(int shopItemId) {
  const auto record = GetSaleItem(shopItemId);
  return record ? record->BuyCount() : 0;
}

bool Model::GiftHas(int shopId) {
  const SaleConfig* sale = GetSaleConfigByShopId(shopId);
  return !IsClaim(shopId) && sale && sale->StoreSaleType() == StoreSaleGemType::BuyGetFree;
}

// GiftHas has to come first, since it proves that the sale exists before it is dereferenced. With
// StoreSaleData1 at 2, one purchase is not enough and the second makes the card claimable.
bool Model::GiftCanClaim(int shopId) {
  return GiftHas(shopId) && GetBuyCount(shopId) >= GetSaleConfigByShopId(shopId)->StoreSaleData1;
}

void Model::AddBuyCount(int shopItemId) {
  const auto record = GetSaleItem(shopItemId);
  if (!record) return;
  record->SetBuyCount(record->BuyCount() + 1);
  const SaleConfig* sale = GetSaleConfigByShopId(shopItemId);
  // The record found above implies a sale, so the pointer needs no test. The end time is ignored,
  // so a purchase counted after the sale's end is still reported.
  if (sale->GetStoreSaleType(true) == StoreSaleGemType::BuyGetFree && !IsClaim(shopItemId)) {
    BIManager::Instance().SendCommonOpsEvent(kBuyGetFree, sale->StoreSaleInsId, CommonOpsEventAction::Purchase,
                                             {std::to_string(shopItemId)});
  }
}

bool Model::ClaimFree(int shopItemId) {
  const auto record = GetSaleItem(shopItemId);
  const SaleConfig* sale = GetSaleConfigByShopId(shopItemId);
  const auto shopRow = StoreModel::Instance().GetShopConfigById(shopItemId);
  // The checks stand before the claim mark and the payout, so a refusal gives nothing. As the mark
  // is one of them, a second call for the same record returns false.
  if (!record || !sale || !shopRow || record->BuyCount() < sale->StoreSaleData1 || record->IsClaimCard()) return false;
  record->SetIsClaimCard(true);

  // The card is worth StoreSaleData2 of the shop row's bundle.
  std::vector<int> ids, counts;
  if (const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(shopItemId)) {
    const size_t n = std::min(bundle->bundleItemList.size(), bundle->bundleItemCountList.size());
    for (size_t i = 0; i < n; ++i) {
      ids.push_back(bundle->bundleItemList[i]);
      // With StoreSaleData2 at 2, a bundle count of 50 gives 100; a negative factor is taken as 0.
      counts.push_back(bundle->bundleItemCountList[i] * std::max(sale->StoreSaleData2, 0));
    }
  } else {
    DebugUtil::LogWarning("The free card of shop id {0} has no bundle to give", shopItemId);
  }
  if (!ids.empty()) {
    ItemModel::Instance().PayAndGet(
        ids, counts, ItemChangeReasonArgs(ItemChangeReason::MatchShop, kBuyGetFree, sale->StoreSaleInsId),
        /*dispatchEvent=*/true);
  }
  // The card marked claimed and what it gives go to the disk in one save, before its items fly.
  KeptClaims::SaveWithProfile();
  EventDispatcher::Instance().DispatchEvent(kClaimFreeSuccess, {std::to_string(shopItemId)});
  return true;
}

void Model::SendActivityBi() {
  for (const auto& [shopId, sale] : SaleConfigs) {
    if (sale.StoreSaleType() == StoreSaleGemType::BuyGetFree && !IsClaim(sale.ShopItemId)) {
      BIManager::Instance().SendCommonOpsEvent(kBuyGetFree, sale.StoreSaleInsId, CommonOpsEventAction::ShowEntry);
    }
  }
}

// Returns the first match in the container's order, or null. The pointer leads into SaleConfigs,
// which SetSales clears, so it must not be held until new sales arrive.
const SaleConfig* Model::GetDiscountOne() const {
  for (const auto& [shopId, sale] : SaleConfigs) {
    const StoreSaleGemType type = sale.StoreSaleType();
    if (type == StoreSaleGemType::SecondDiscount || type == StoreSaleGemType::BuyGetFree) return &sale;
  }
  return nullptr;
}

// Both counts rise before the event, so that a listener that reads them finds this purchase
// included.
void Model::CountPurchase(int shopId) {
  AddItemCount(shopId);
  AddBuyCount(shopId);
  EventDispatcher::Instance().DispatchEvent(kPurchaseSuccess, {std::to_string(shopId)});
}

// From the server

StoreSaleGemType Model::SaleTypeFromText(const std::string& text) {
  // An enum name in any case is tried first, then a number from 0 to 4. The number must fill the
  // whole text: "3" gives the value 3, while "3a" and "7" fall back to Normal.
  if (const auto named = TryParseEnum<StoreSaleGemType>(text, /*ignoreCase=*/true)) return *named;
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && number >= 0 && number <= 4)
    return static_cast<StoreSaleGemType>(number);
  return StoreSaleGemType::Normal;
}

// Replaces the whole set, so an item that the new list lacks has no sale any more. If an item is
// listed twice, the later entry wins.
void Model::SetSales(std::vector<SaleConfig> sales) {
  SaleConfigs.clear();
  for (SaleConfig& sale : sales) SaleConfigs.insert_or_assign(sale.ShopItemId, std::move(sale));
}

void Model::FetchSales() {
  // Counts the requests under way. It rises before the send, so that it is already right if a
  // callback runs at once.
  ++_salesAsked;
  proto::CGetShopConfig request;
  APIManager::Instance().Send<proto::SGetShopConfig>(
      request,
      [](const proto::SGetShopConfig& reply) {
        std::vector<SaleConfig> sales;
        for (const proto::ShopSaleConfig& entry : reply.shop_sale_configs()) {
          SaleConfig sale;
          sale.ShopItemId = static_cast<int>(entry.shop_item_id());
          sale.StoreSaleInsId = entry.shop_sale_ins_id();
          sale.ConfiguredType = SaleTypeFromText(entry.shop_sale_type());
          sale.StoreSaleData1 = entry.shop_sale_data1();
          sale.StoreSaleData2 = entry.shop_sale_data2();
          sale.StoreSaleData3 = entry.shop_sale_data3();
          sale.StartTime = entry.start_time();
          sale.EndTime = entry.end_time();
          sale.ManualEnd = entry.manual_end();
          sale.DisplayStyle = static_cast<StoreSaleGemDisplayStyle>(entry.display_style());
          sale.OpenType = entry.open_type();
          sale.OpenTypeParam = entry.open_param();
          sale.Config = entry.config();
          sales.push_back(std::move(sale));
        }
        Model& model = Model::Instance();
        --model._salesAsked;
        model._salesCame = true;
        model.SetSales(std::move(sales));
      },
      [](ErrorCode, const std::string& text, const proto::SGetShopConfig*) {
        DebugUtil::LogWarning("The shop's sales could not be fetched: {0}", text);
        // Keeps a late failure from reaching for a model that no longer exists.
        if (Model::HasInstance()) --Model::Instance()._salesAsked;
      });
}

void Model::FetchSalesIfOwed() {
  // Asks only while no reply has come, none is awaited and a login exists, so repeated calls do
  // not pile up requests. A failure lowers the count but leaves _salesCame as it was, so a later
  // call can try again.
  if (!_salesCame && _salesAsked == 0 && APIManager::Instance().HasLogin()) FetchSales();
}

}  // namespace velmora::Store

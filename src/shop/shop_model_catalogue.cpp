/*
 * Chooses the rows for the shop's pages from the configured tables and the player's purchase
 * record, and gives the price, discount and store product of a row. Pages are built by filtering
 * lists of shop rows with Select, joining the parts in display order and putting the pass rows in
 * front. Building the first page can also write to the stored record, through GetSpecialBundleItem
 * and DaysSinceRevenue.
 */
#include <fmt/format.h>

#include <functional>

#include "configs/global_config_manager.h"
#include "engine/core/format.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "shop/iap/iap_manager.h"
#include "shop/ports.h"
#include "shop/shop_model.h"
#include "shop/shop_rows.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using ShopList = Rows<TableShop>;
using RowTest = std::function<bool(const TableShop&)>;

const GlobalConfigManager& Tables() { return GlobalConfigManager::Instance(); }
StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }

// Takes the rows by value, so erasing thins this call's own list and leaves the caller's alone.
// The order is kept, which NextTwo relies on.
ShopList Select(const RowTest& wanted, ShopList rows = Tables().GetTableShop()) {
  std::erase_if(rows, [&](const auto& row) { return !wanted(*row); });
  return rows;
}

void Append(ShopList& list, const ShopList& more) { list.insert(list.end(), more.begin(), more.end()); }

bool IsBundleOnSale(const TableShop& row) { return row.productType == ShopProductType::kBundle && row.onSale; }
bool IsCoins(const TableShop& row) { return row.productType == ShopProductType::kCoins; }
bool IsLimited(const TableShop& row) { return row.limitedPerDay > 0; }

ShopList HiddenBundles(std::span<const int> ids) {
  return Select([ids](const TableShop& row) {
    return row.productType == ShopProductType::kBundle && !row.onSale && ShopIds::Has(ids, row.id);
  });
}

// The first two candidates dearer than the last purchase; failing that, the last two of all.
ShopList NextTwo(const ShopList& all, const ShopList& candidates) {
  // Rows are taken in table order, without sorting by price. With prices 1, 3, 5, 10 and a last
  // purchase of 3, the result is 5 and 10; after a purchase of 5 only 10 is dearer, so the last
  // two of all are returned, again 5 and 10.
  constexpr size_t kCount = 2;
  const double lastPrice = ShopRows::Record().LastPurchase();
  const ShopList dearer = Select([lastPrice](const TableShop& row) { return lastPrice < row.price; }, candidates);
  if (dearer.size() >= kCount) return {dearer.begin(), dearer.begin() + kCount};
  return {all.end() - std::min(all.size(), kCount), all.end()};
}

// Today's purchases do not count, so that the shop keeps its offer through the day.
int DaysSinceRevenue() {
  StorageShop& shop = ShopRows::Record();
  const int64_t now = Clock::UnixSeconds();
  const int64_t lastRevenue = Common().LastRevenueTime();
  // Revenue times are in milliseconds, the clock in seconds. The stored time moves on only when
  // the last revenue lies on another day: with the 1st stored and a new payment on the 5th, the
  // interval still runs from the 1st until the 6th.
  if (!Utils::IsSameDay(lastRevenue / kMillisecondsPerSecond, now)) shop.SetLastLastRevenueTimeDaily(lastRevenue);
  const int64_t since = shop.LastLastRevenueTimeDaily();
  return since > 0 ? Utils::GetDayInterval(since / kMillisecondsPerSecond, now) : 0;
}

RowPtr<TableShop> RowOfPass(const PassShopPort& pass) {
  const auto shopId = pass.TryGetShopId();
  return shopId ? Tables().GetTableShopByID(*shopId) : nullptr;
}

}  // namespace

ShopList ShopModel::GetFirstPageShopList() const {
  const auto mayBePicked = [](const TableShop& row) { return row.id != ShopIds::kSmallestBundle && !IsLimited(row); };
  const ShopList bundles = Select(IsBundleOnSale);
  // NextTwo falls back on all bundles on sale, so the smallest or a limited one can still appear
  // when fewer than two of these are dearer.
  ShopList page = NextTwo(bundles, Select(mayBePicked, bundles));
  // Both leads go for the same first place and the later one wins: with both present, the limited
  // bundle replaces the special one.
  for (const Row& lead : {GetSpecialBundleItem(), GetLimitBundleItem()}) {
    if (lead && !page.empty()) page.front() = lead;
  }

  const ShopList coins = Select([](const TableShop& row) { return IsCoins(row) && row.id != ShopIds::kSmallestCoins; });
  Append(page, NextTwo(coins, coins));
  PutPassesFirst(page);
  return page;
}

ShopList ShopModel::GetSecondPageShopList() const {
  const auto removeAd = AdConfigHandle::Instance().GetGlobalRemoveAd();
  ShopList page = Select(IsBundleOnSale);
  Append(page, Select([&](const TableShop& row) {
           return row.productType == ShopProductType::kRemoveAds && removeAd && row.id == removeAd->RemoveAdId;
         }));
  Append(page, Select(IsCoins));
  PutPassesFirst(page);
  return ShopRows::Record().BuyBundleLastTime() > 0 ? Select(std::not_fn(IsLimited), page) : page;
}

// Each pass goes in at the front, so the last inserted leads: a page A, B becomes cat pass, battle
// pass, A, B. A pass without a row is skipped.
void ShopModel::PutPassesFirst(ShopList& page) const {
  for (const Row& pass : {GetBattlePassShopInfo(), GetBattleCatPassShopInfo()}) {
    if (pass) page.insert(page.begin(), pass);
  }
}

ShopList ShopModel::GetTMShopList() const {
  // Compares the order of the enum's values, so a type numbered after kFirstTripleMatch joins this
  // list by itself.
  return Select([](const TableShop& row) { return row.productType >= ShopProductType::kFirstTripleMatch; });
}

ShopList ShopModel::GetContinueShopList() const { return HiddenBundles(ShopIds::kContinueBundles); }
ShopList ShopModel::GetEnergyBundleShopList() const { return HiddenBundles(ShopIds::kEnergyBundles); }
ShopModel::Row ShopModel::GetBattlePassShopInfo() const { return RowOfPass(*battlePassShop); }
ShopModel::Row ShopModel::GetBattleCatPassShopInfo() const { return RowOfPass(*battleCatPassShop); }

ShopModel::Row ShopModel::GetLimitBundleItem() const {
  const ShopList limited = Select(IsLimited);
  return ShopRows::Record().BuyBundleLastTime() > 0 || limited.empty() ? nullptr : limited.front();
}

ShopModel::Row ShopModel::GetSpecialBundleItem() const {
  const int total = static_cast<int>(Common().RevenueUSDCents());
  const int average = GetAvgPrice();
  const int days = DaysSinceRevenue();
  // The lower bound is left out and the upper one kept: in a range from 0 to 500, 500 fits and 0
  // does not. A total of 0 therefore misses a level whose minimum is 0, and when no level fits,
  // the first one is used.
  const auto within = [](int value, int above, int upTo) { return above < value && value <= upTo; };

  const Rows<TableIAPLevel>& levels = Tables().GetTableIapLevels();
  if (levels.empty()) return nullptr;
  const auto fitting = std::ranges::find_if(levels, [&](const auto& level) {
    return within(total, level->paymentAmountMin, level->paymentAmountMax) &&
           within(average, level->avgPaymentMin, level->avgPaymentMax) &&
           within(days, level->lastPaymentTimeMin, level->lastPaymentTimeMax);
  });
  return Tables().GetTableShopByID((fitting == levels.end() ? levels.front() : *fitting)->shopId);
}

int ShopModel::GetAvgPrice() const {
  const uint32_t count = Common().RevenueCount();
  return count == 0 ? 0 : static_cast<int>(Common().RevenueUSDCents() / count);
}

ProductPtr ShopModel::GetProductInfo(int shopItemId) const {
  const Row row = Tables().GetTableShopByID(shopItemId);
  const IAPManager* store = IAPManager::Current();
  if (!row || !store) return nullptr;
  for (const ProductPtr& product : store->GetAllProductInfo()) {
    if (product->storeSpecificId == row->product_id) return product;
  }
  return nullptr;
}

// The store's localized price comes first. The table's price in dollars stands in when no store
// product matches, and an unknown id gives an empty text.
std::string ShopModel::GetPrice(int shopId) const {
  if (const ProductPtr product = GetProductInfo(shopId)) return product->localizedPriceString;
  const Row row = Tables().GetTableShopByID(shopId);
  return row ? "$" + FormatValue(row->price) : "";
}

std::string ShopModel::GetDiscount(int shopId) const {
  const Row row = Tables().GetTableShopByID(shopId);
  return fmt::format("{:.0f}%", row && row->discount > 0 ? row->discount * 100 : 0);
}

}  // namespace velmora

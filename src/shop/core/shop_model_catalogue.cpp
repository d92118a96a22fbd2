/*
 * Builds the lists of rows that the shop pages and other offers show. Each list filters the shop
 * table in table order; the two pages then add coins and put the passes in front. The purchase
 * record steers the result through the last price paid and the time of the last limited bundle.
 */
#include <fmt/format.h>

#include <functional>

#include "configs/global_config_manager.h"
#include "engine/data/format.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "shop/core/ports.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using ShopList = Rows<TableShop>;
using RowTest = std::function<bool(const TableShop&)>;

const GlobalConfigManager& Tables() { return GlobalConfigManager::Instance(); }

void Append(ShopList& list, const ShopList& more) { list.insert(list.end(), more.begin(), more.end()); }

bool IsBundleOnSale(const TableShop& row) { return row.productType == ShopProductType::kBundle && row.onSale; }
bool IsCoins(const TableShop& row) { return row.productType == ShopProductType::kCoins; }
bool IsLimited(const TableShop& row) { return row.limitedPerDay > 0; }

// Picks bundles that are off sale in the table but named in the given id list, so they appear in
// their own offer and not on the shop pages.
bool IsHiddenBundle(const TableShop& row, std::span<const int> ids) {
  return row.productType == ShopProductType::kBundle && !row.onSale && ShopIds::Has(ids, row.id);
}

// Null when the pass names no shop id or the table has no such row; PutPassesFirst skips it then.
RowPtr<TableShop> RowOfPass(const PassShopPort& pass) {
  const auto shopId = pass.TryGetShopId();
  return shopId ? Tables().GetTableShopByID(*shopId) : nullptr;
}

}  // namespace

ShopList ShopModel::GetFirstPageShopList() const {
  const auto mayBePicked = [](const TableShop& row) { return row.id != ShopIds::kSmallestBundle && !IsLimited(row); };
  const ShopList bundles = Select(IsBundleOnSale);
  ShopList page = NextTwo(bundles, Select(mayBePicked, bundles));
  // The order matters: the limited bundle leads last and so takes the front. With 3, 4 on the
  // page, special 8 and limited 9, the page becomes 8, 4 and then 9, 4.
  for (const Row& lead : {GetSpecialBundleItem(), GetLimitBundleItem()}) {
    // Lead would put the row alone on an empty page; without bundles on sale the page gets none.
    if (!page.empty()) Lead(page, lead);
  }

  const ShopList coins = Select([](const TableShop& row) { return IsCoins(row) && row.id != ShopIds::kSmallestCoins; });
  Append(page, NextTwo(coins, coins));
  PutPassesFirst(page);
  return page;
}

ShopList ShopModel::GetSecondPageShopList() const {
  const auto removeAd = AdConfigHandle::Instance().GetGlobalRemoveAd();
  ShopList page = Select(IsBundleOnSale);
  Append(page, Select([&](const TableShop& row) -> bool {
           // Tests removeAd before reading it; without that setting no remove-ads row is listed.
           return row.productType == ShopProductType::kRemoveAds && removeAd && row.id == removeAd->RemoveAdId;
         }));
  Append(page, Select(IsCoins));
  PutPassesFirst(page);
  // BookBundle sets this time when a limited bundle is bought, and from then on limited rows are
  // filtered from the whole page.
  return ShopRows::Record().BuyBundleLastTime() > 0 ? Select(std::not_fn(IsLimited), page) : page;
}

void ShopModel::PutPassesFirst(ShopList& page) const {
  // Each pass goes in at the very front, so the second one ends up before the first.
  for (const Row& pass : {GetBattlePassShopInfo(), GetBattleCatPassShopInfo()}) {
    if (pass) page.insert(page.begin(), pass);
  }
}

ShopList ShopModel::GetTMShopList() const {
  return Select([](const TableShop& row) { return row.productType >= ShopProductType::kFirstTripleMatch; });
}

ShopList ShopModel::GetContinueShopList() const {
  return Select([](const TableShop& row) { return IsHiddenBundle(row, ShopIds::kContinueBundles); });
}
ShopList ShopModel::GetEnergyBundleShopList() const {
  return Select([](const TableShop& row) { return IsHiddenBundle(row, ShopIds::kEnergyBundles); });
}
ShopModel::Row ShopModel::GetBattlePassShopInfo() const { return RowOfPass(*battlePassShop); }
ShopModel::Row ShopModel::GetBattleCatPassShopInfo() const { return RowOfPass(*battleCatPassShop); }

ShopModel::Row ShopModel::GetLimitBundleItem() const {
  const ShopList limited = Select(IsLimited);
  // The first limited row in table order, until a limited bundle has been bought.
  return ShopRows::Record().BuyBundleLastTime() > 0 || limited.empty() ? nullptr : limited.front();
}

}  // namespace velmora

/*
 * Small lookups around the shop record in the home storage: the record itself, the dearest row
 * bought, what a bundle holds and how a reward's amount is written.
 */
#include "shop/core/shop_rows.h"

#include "configs/global_config_manager.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"

namespace velmora::ShopRows {

StorageShop& Record() { return StorageManager::GetStorage<StorageHome>()->ShopData(); }

// Empty only when the history is. A bought id that the table no longer has counts as price 0, so a
// history of such ids gives 0.
std::optional<float> DearestPurchase() {
  std::optional<float> dearest;
  for (const int shopId : Record().PurchasedShopItemList()) {
    const auto row = GlobalConfigManager::Instance().GetTableShopByID(shopId);
    dearest = std::max(dearest.value_or(0), row ? row->price : 0);
  }
  return dearest;
}

ResList BundleRewards(int shopId) {
  const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(shopId);
  return bundle ? ResData::FromColumns(bundle->bundleItemList, bundle->bundleItemCountList) : ResList();
}

int RewardType(ResourceId id) {
  const auto row = GlobalConfigManager::Instance().GetTableReward(ToInt(id));
  return row ? row->type : 0;
}

std::string AmountText(const ResData& reward) {
  // For a timed reward the count is a length of time, so it is written as a duration and not as a
  // number.
  if (RewardType(reward.id) == ShopRewardType::kTimed) return TimeUtils::GetTimeString(reward.count, /*shortStr=*/true);
  return CommonUtils::FormatNumber(reward.count);
}

}  // namespace velmora::ShopRows

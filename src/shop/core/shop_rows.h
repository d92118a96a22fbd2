#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "storage/records/shop_records.h"

// What the numbers of the shop table mean.
namespace velmora {

// A row's `productType`. Any other pays nothing by itself, and is left to the listeners of OnIAPItemPaid.
namespace ShopProductType {
inline constexpr int kCoins = 1;
inline constexpr int kBundle = 3;
inline constexpr int kStartPack = 4;
inline constexpr int kPiggyBank = 6;
inline constexpr int kRemoveAds = 8;
inline constexpr int kActivity = 10;
inline constexpr int kGoldPass = 11;
inline constexpr int kGoldCatPass = 13;
inline constexpr int kFirstPayPack = 14;
inline constexpr int kFirstTripleMatch = 26;
inline constexpr int kTripleMatchCash = 27;
// The 3D mode's golden pass.
inline constexpr int kTripleMatchGoldPass = 29;
inline constexpr int kScrew = 99999;
}  // namespace ShopProductType

// A row's `purchaseType`. Any other is a subscription.
namespace ShopPurchaseType {
inline constexpr int kConsumable = 0;
inline constexpr int kNonConsumable = 1;
}  // namespace ShopPurchaseType

// A reward row's `type`. Any other is a currency.
namespace ShopRewardType {
inline constexpr int kTimed = 4;
inline constexpr int kProp = 5;
}  // namespace ShopRewardType

namespace ShopIds {
inline constexpr std::array kEnergyPacks = {9, 10, 11, 12, 33, 34, 35, 44, 45, 46};
inline constexpr std::array kNewcomerPacks = {27, 51, 52, 53, 54};
inline constexpr std::array kReviveBundles = {30, 31, 32, 41, 42, 43};
inline constexpr std::array kContinueBundles = {30, 31, 32};
inline constexpr std::array kEnergyBundles = {33, 34, 35};
inline constexpr std::array kRemoveAds = {99, 100};
inline constexpr std::array kRechargePacks = {2800, 2801, 2802, 2803, 2804, 2805, 2806, 2807, 2808};
inline constexpr std::array kRechargePacksWithBonus = {2804, 2808};
// Never picked for the first page.
inline constexpr int kSmallestCoins = 1;
inline constexpr int kSmallestBundle = 7;

constexpr bool Has(std::span<const int> ids, int id) { return std::ranges::find(ids, id) != ids.end(); }
}  // namespace ShopIds

namespace ShopRows {
// The profile's record of purchases.
StorageShop& Record();
// Nothing before the first purchase.
std::optional<float> DearestPurchase();
// Empty for a row that has no bundle.
ResList BundleRewards(int shopId);
int RewardType(ResourceId id);
// "3", or "2h" for something timed.
std::string AmountText(const ResData& reward);
}  // namespace ShopRows

}  // namespace velmora

/*
 * Carries a purchase from the tap to the announced payment and works out which rows to offer next.
 * Purchase checks the row, the saves, the connection and the store, then gives the store a
 * callback that ends in Settle; the public On... entry points reach Settle too, each with its own
 * Delivery. Settle hands the outcome on, reports a failure, or grants the row and then announces
 * it. Purchase leaves the analytics data and the tapped node in members that Report and
 * AnnouncePaid read later, so both describe the latest purchase begun. The offers come from table
 * order, the stored revenue and the last price paid.
 */
#include "shop/core/shop_core.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/data/format.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "network/analytics/bi_manager.h"
#include "platform/device.h"
#include "shop/core/store_model.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/cannot_save.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using Event = CommonMonetizationIAPEventType;
using Failure = CommonMonetizationIAPEventFailedReason;

// Handed to the waiting window as it opens; Settle closes the window as soon as the store answers.
constexpr float kPatienceSeconds = 120;
constexpr int kPayingUserGroup = 1;
constexpr int kRemoveAdsType = 8;
constexpr int kNonConsumable = 1;

void Tell(std::string_view key) {
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(key), .OKButtonText = Localized("&key.UI_button_ok")});
}

StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }

}  // namespace

// With id 7 in the history already, countsOnce gives false and changes nothing, while without it a
// second 7 is added and the result is true. So the history may hold duplicates, and callers use
// the result to tell a first booking from a repeated one.
bool BookPurchase(StorageShop& record, const TableShop& row, bool countsOnce) {
  auto& history = record.PurchasedShopItemList();
  if (countsOnce && std::ranges::count(history.Items(), row.id) > 0) return false;
  history.Add(row.id);
  return true;
}

// A row without a daily limit gets only its list entry. For a limited one the time set here also
// steers the catalogue: once it is above zero, the limited rows leave the shop pages.
void BookBundle(StorageShop& record, const TableShop& row) {
  record.PurchasedSpecialList().Add(row.id);
  if (row.limitedPerDay <= 0) return;
  record.SetBuyBundleCount(record.BuyBundleCount() + 1);
  record.SetBuyBundleLastTime(Clock::UnixMilliseconds());
}

void ShopCore::Purchase(int purchaseId, std::optional<IAPBIPara> iAPBIPara, Node* buyTrans) {
  _currentBuyObj = buyTrans;
  // Stored ahead of the click report below, because Report reads the placement and the data fields
  // from this member.
  if (iAPBIPara) _biPara = std::move(*iAPBIPara);
  const Row row = _traits.byId(purchaseId);
  if (!row) return;
  const std::string& productId = row->product_id;
  // Reported before the checks, so analytics hears of a click even when failing saves or a missing
  // connection stop the purchase. Only an id without a row ends earlier, and silently.
  Report(Event::CommonMonetizationEventIapPurchaseClick, productId);
  // Nothing is charged, nor delivered, that the game could not keep.
  if (Preferences::SavesAreFailing()) return UIPopupCannotSaveController::Tell();
  if (!thisDevice->IsOnline()) return CommonUtils::TellNoConnection();

  IAPManager* store = IAPManager::Current();
  // Decides which store call ends this method: an owed product is completed as a late delivery
  // instead of being bought a second time.
  const bool isOwed = store && store->IsProductAlreadyOwned(productId);
  // A non-consumable that the store already holds is granted at once, with an empty transaction
  // id. This path skips Settle, so no success is reported and the last revenue time stays as it
  // was. An owed product is kept out of it, since its payment still has to be completed through
  // the store.
  if (store && !isOwed && row->purchaseType == kNonConsumable && store->HasOwnedProduct(productId)) {
    Grant(row, "", Delivery::OnTime);
    return AnnouncePaid(row);
  }
  if (!store || store->GetAllProductInfo().empty()) return Tell("&key.UI_cannot_connect_to_google_play");
  if (purchaseId < 1) return;

  // From here on only Settle closes the window and clears the flag, so an early return must stay
  // above this point. Both are set before the store is called: if the callback ran inside that
  // call, setting them afterwards would undo what Settle had cleared.
  WaitingManager::Instance().OpenWindow(kPatienceSeconds);
  _isPaying = true;
  // Builds the store's callback for either kind of delivery. The inner lambda copies `delivery`,
  // because the parameter is gone by the time the store answers.
  const auto settle = [this](Delivery delivery) {
    return Guard(&Host(), [this, delivery](bool success, const std::string& id, ProductPtr product,
                                           PurchaseFailureReason reason) {
      Settle(success, id, std::move(product), reason, delivery);
    });
  };
  if (isOwed) return store->CompleteUnfulfilledPayment(productId, settle(Delivery::Late));
  store->PurchaseProduct(productId, settle(Delivery::OnTime));
}

void ShopCore::OnPurchased(bool success, const std::string& productId, ProductPtr product,
                           PurchaseFailureReason reason) {
  Settle(success, productId, std::move(product), reason, Delivery::OnTime);
}

void ShopCore::OnPurchasedBuDan(bool success, const std::string& productId, ProductPtr product,
                                PurchaseFailureReason reason) {
  Settle(success, productId, std::move(product), reason, Delivery::Late);
}

void ShopCore::OnDeliveredAgain(bool success, const std::string& productId, ProductPtr product,
                                PurchaseFailureReason reason) {
  Settle(success, productId, std::move(product), reason, Delivery::Again);
}

// Differs from OnDeliveredAgain only in the Delivery passed on: AsLate holds for this one, which
// lets Grant add what a late delivery brings besides.
void ShopCore::OnDeliveredLateAgain(bool success, const std::string& productId, ProductPtr product,
                                    PurchaseFailureReason reason) {
  Settle(success, productId, std::move(product), reason, Delivery::LateAgain);
}

// Takes the outcomes in a fixed order: handed on to another store, failed, paid. Only the last one
// reaches Grant.
void ShopCore::Settle(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason,
                      Delivery delivery) {
  // Cleared on every way out, also for a product that this store does not sell.
  _isPaying = false;
  WaitingManager::Instance().CloseWindow();
  const Row row = _traits.byProductId(productId);
  if (!row) return Log::Warning("StoreUIModel OnPurchased: shop Config not found in OnPurchased");
  const bool isLate = delivery != Delivery::OnTime;
  // Comes before the success test, so the other store receives failures as well. The product is
  // copied here, not moved, because the code below still needs it when HandOnLate returns false.
  if (isLate && HandOnLate(row, delivery, success, productId, product, reason)) return;

  // A success that brings no product counts as a failure, since the grant below reads the
  // transaction id from it.
  if (!success || !product) {
    const bool cancelled = reason == PurchaseFailureReason::UserCancelled;
    Report(
        Event::CommonMonetizationEventIapPurchaseNotSuccess, productId,
        cancelled ? Failure::CommonMonetizationEventReasonIapCancel : Failure::CommonMonetizationEventReasonIapFailed);
    // A late failure is reported and logged, but sends no failed event and opens no message: those
    // belong to a purchase that the player is waiting for.
    if (isLate) return Log::Error("OnPurchased failed with reason = {}", EnumName(reason));
    // A cancelled purchase matches none of the reasons tested below, so while saves work it ends
    // with this event and no message.
    EventDispatcher::Instance().DispatchEvent(_traits.failedEvent);
    // Refused before the store was asked, because the payment could not be kept.
    if (Preferences::SavesAreFailing()) return UIPopupCannotSaveController::Tell();
    // As offline play says it, and at once: the button has done nothing that the player could see. With a connection,
    // the server's answer was cut, late or never came: checking the network would not help.
    if (reason == PurchaseFailureReason::PurchasingUnavailable) {
      thisDevice->IsOnline() ? Tell("&key.UI_answer_not_received") : CommonUtils::TellNoConnection();
    }
    // The connection works, so checking it would not help.
    if (reason == PurchaseFailureReason::Unknown) Tell("&key.UI_answer_not_understood");
    // The store could not write the sale down here: nothing was charged, and the disk is what stands in the way.
    if (reason == PurchaseFailureReason::NoStorage) Tell("&key.UI_storagefull_notice_text");
    if (reason == PurchaseFailureReason::ServerRefused) Tell("&key.UI_purchase_refused");
    return;
  }

  // The goods come before the bookkeeping and the events, so listeners of the paid event find the
  // row already granted.
  Grant(row, product->transactionId, delivery);
  // So that a copy that lacks them is given them again as they came.
  if (delivery == Delivery::Late) {
    if (IAPManager* store = IAPManager::Current()) store->NoteDeliveredLate(productId);
  }
  // Once for each payment: analytics heard of one given again when its goods first came.
  if (!GivenAgain(delivery)) Report(Event::CommonMonetizationEventIapPurchaseSuccess, productId);
  Common().SetAdsPredictUserGroup(kPayingUserGroup);
  // In milliseconds; DaysSinceRevenue divides it down to seconds before comparing days.
  Common().SetLastRevenueTime(Clock::UnixMilliseconds());
  AnnouncePaid(row);
}

// Not queued: a feature that pays its own goods out on these events must do so before the payment counts as delivered.
void ShopCore::AnnouncePaid(const Row& row) {
  EventDispatcher& bus = EventDispatcher::Instance();
  EngineErrors::Contain("Announcing a purchase", [&] { bus.DispatchEventImmediately(IAPGetPaidEvent(row->id)); });
  // The node is the one given to the last Purchase call, also when the delivery was not started by
  // that call.
  bus.DispatchEventImmediately(_traits.paidEvent, {row, nullptr, _currentBuyObj});
}

void ShopCore::Report(Event type, const std::string& productId, Failure reason) const {
  BIManager::Instance().SendCommonMonetizationIAPEvent(type, std::string(EnumName(_biPara.placement)), reason,
                                                       productId, "", {_biPara.data1, _biPara.data2, _biPara.data3});
}

// Without an initialized store nothing happens and nothing is shown; the notices come from
// OnRestored.
void ShopCore::RestorePurchase() {
  IAPManager* store = IAPManager::Current();
  if (store && store->IsInitialized())
    store->RestorePurchases(Guard(&Host(), [this](const IAPManager::Ids& ids) { OnRestored(ids); }));
}

// Only remove-ads rows change the record here; other restored products are merely looked up. An id
// without a row is logged and the loop goes on with the rest.
void ShopCore::OnRestored(const std::vector<std::string>& productIds) {
  for (const std::string& id : productIds) {
    const Row row = _traits.byProductId(id);
    if (!row) Log::Error("Can't find purchase item for pid {}", id);
    if (row && row->productType == kRemoveAdsType) Record().SetGotNoAds(true);
  }
  if (productIds.empty()) return Tell("&key.UI_store_common_restore_purchase_notice1");
  // Sent once for the whole list and without a row or node, so listeners of the paid event must
  // cope with both missing.
  EventDispatcher::Instance().DispatchEvent(_traits.paidEvent);
  Tell("&key.UI_store_common_restore_purchase_notice");
}

// The catalogue

Rows<TableShop> ShopCore::Select(const std::function<bool(const TableShop&)>& wanted, Rows<TableShop> rows) {
  std::erase_if(rows, [&](const auto& row) { return !wanted(*row); });
  return rows;
}

Rows<TableShop> ShopCore::Select(const std::function<bool(const TableShop&)>& wanted) const {
  return Select(wanted, _traits.rows());
}

// Nothing is sorted, so "first" and "last" mean table order. With candidates priced 5, 10 and 20
// and a last purchase of 5, the strict comparison gives 10 and 20. After a purchase of 10 only 20
// is left, and the result falls back to the last two of `all`, which may include rows that the
// candidates leave out.
Rows<TableShop> ShopCore::NextTwo(const Rows<TableShop>& all, const Rows<TableShop>& candidates) const {
  constexpr size_t kCount = 2;
  const double lastPrice = Record().LastPurchase();
  const Rows<TableShop> dearer =
      Select([lastPrice](const TableShop& row) { return lastPrice < row.price; }, candidates);
  if (dearer.size() >= kCount) return {dearer.begin(), dearer.begin() + kCount};
  // The minimum keeps the start inside a short list: one row gives that row, none gives an empty
  // list.
  return {all.end() - std::min(all.size(), kCount), all.end()};
}

void ShopCore::Lead(Rows<TableShop>& page, const Row& lead) {
  if (!lead) return;
  if (page.empty()) {
    page.push_back(lead);
    return;
  }
  // Matched by id. On a page of rows 3 and 5, lead 5 gives 5, 3, while lead 8 gives 8, 5 and row 3
  // is dropped.
  const auto held = std::ranges::find_if(page, [&](const Row& row) { return row->id == lead->id; });
  if (held != page.end()) {
    std::iter_swap(page.begin(), held);
  } else {
    page.front() = lead;
  }
}

// Today's purchases do not count, so that the shop keeps its offer through the day.
int ShopCore::DaysSinceRevenue() const {
  StorageShop& shop = Record();
  const int64_t now = Clock::UnixSeconds();
  const int64_t lastRevenue = Common().LastRevenueTime();
  // The stored time moves only while the last revenue is not from today, so this const method
  // writes to the record. Say the player paid on Monday and pays again on Wednesday, after a call
  // that day: Monday stays stored and is still what Wednesday is measured from. The first call on
  // Thursday stores Wednesday.
  if (!TimeUtils::IsSameDay(lastRevenue / kMillisecondsPerSecond, now)) shop.SetLastLastRevenueTimeDaily(lastRevenue);
  const int64_t since = shop.LastLastRevenueTimeDaily();
  // Zero also stands for a player without an earlier payment.
  return since > 0 ? TimeUtils::GetDayInterval(since / kMillisecondsPerSecond, now) : 0;
}

ShopCore::Row ShopCore::GetSpecialBundleItem() const {
  const int total = static_cast<int>(Common().RevenueUSDCents());
  const int average = GetAvgPrice();
  const int days = DaysSinceRevenue();
  // The lower bound is excluded and the upper one included, so adjoining bands do not overlap:
  // with 0 to 500 and 500 to 1000, a value of 500 fits only the first. A total of 0 needs a band
  // whose minimum is negative.
  const auto within = [](int value, int above, int upTo) { return above < value && value <= upTo; };

  const Rows<TableIAPLevel>& levels = _traits.iapLevels();
  // Must stay ahead of the fallback below, which takes the front of the list.
  if (levels.empty()) return nullptr;
  const auto fitting = std::ranges::find_if(levels, [&](const auto& level) {
    return within(total, level->paymentAmountMin, level->paymentAmountMax) &&
           within(average, level->avgPaymentMin, level->avgPaymentMax) &&
           within(days, level->lastPaymentTimeMin, level->lastPaymentTimeMax);
  });
  return _traits.byId((fitting == levels.end() ? levels.front() : *fitting)->shopId);
}

int ShopCore::GetAvgPrice() const {
  // No payments gives 0 and avoids a division by zero. The division drops fractions: 1000 cents
  // over 3 payments is 333.
  const uint32_t count = Common().RevenueCount();
  return count == 0 ? 0 : static_cast<int>(Common().RevenueUSDCents() / count);
}

ProductPtr ShopCore::GetProductInfo(int shopItemId) const {
  const Row row = _traits.byId(shopItemId);
  return row ? FindStoreProduct(row->product_id) : nullptr;
}

std::string ShopCore::GetPrice(int shopId) const {
  const Row row = _traits.byId(shopId);
  return row ? PriceText(GetProductInfo(shopId), row->price) : "";
}

std::string ShopCore::GetDiscount(int shopId) const {
  const Row row = _traits.byId(shopId);
  // The table holds a fraction, so 0.3 becomes 30 here. An unknown id, or a discount that is not
  // positive, is formatted as 0.
  return FormatPercent(row && row->discount > 0 ? row->discount * 100 : 0);
}

}  // namespace velmora

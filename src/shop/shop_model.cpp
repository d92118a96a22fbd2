/*
 * Takes a purchase from the click to the payout. Purchase either grants a non-consumable that is
 * already owned, completes a payment still owed, or starts a new one. The last two are answered
 * through OnPurchased_BuDan and OnPurchased, which both end in Settle. Settle ends the wait, then
 * reports a failure or pays the row out and announces it. The buying node and the analytics data
 * wait in members between click and answer, so another Purchase call in between replaces them.
 */
#include "shop/shop_model.h"

#include "configs/global_config_manager.h"
#include "engine/core/log.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/item_events.h"
#include "network/analytics/bi_manager.h"
#include "platform/device.h"
#include "shop/iap/iap_manager.h"
#include "shop/ports.h"
#include "shop/shop_rows.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using Event = CommonMonetizationIAPEventType;
using Failure = CommonMonetizationIAPEventFailedReason;

constexpr float kPatienceSeconds = 120;
constexpr int kPayingUserGroup = 1;

void Tell(std::string_view key) {
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(key), .OKButtonText = Localized("&key.UI_button_ok")});
}

// Only a remove-ads row sets anything here. An unknown id is logged and the loop goes on, so it
// does not cost the player the rest. An empty list brings a notice and no event; otherwise one
// event without a row covers all ids.
void OnRestored(const IAPManager::Ids& productIds) {
  for (const std::string& id : productIds) {
    const auto row = GlobalConfigManager::Instance().GetTableShopByPruchaseId(id);
    if (!row) Log::Error("Can't find purchase item for pid {}", id);
    if (row && row->productType == ShopProductType::kRemoveAds) ShopRows::Record().SetGotNoAds(true);
  }
  if (productIds.empty()) return Tell("&key.UI_store_common_restore_purchase_notice1");
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnIAPItemPaid);
  Tell("&key.UI_store_common_restore_purchase_notice");
}

}  // namespace

void ShopModel::InitStore() {
  IAPManager::Ids consumables, nonconsumables, subscriptions;
  for (const Row& row : GlobalConfigManager::Instance().GetTableShop()) {
    switch (row->purchaseType) {
      case ShopPurchaseType::kConsumable: consumables.push_back(row->product_id); break;
      case ShopPurchaseType::kNonConsumable: nonconsumables.push_back(row->product_id); break;
      // Any other purchase type is handed over as a subscription, so a new type needs a case of
      // its own.
      default: subscriptions.push_back(row->product_id);
    }
  }
  if (IAPManager* store = IAPManager::Current()) store->Init(consumables, nonconsumables, subscriptions);
}

void ShopModel::Purchase(int purchaseId, std::optional<IAPBIPara> iAPBIPara, Node* buyTrans) {
  // Replaced before any check, so even a call that returns early changes the remembered node and,
  // if given, the analytics data.
  _currentBuyObj = buyTrans;
  if (iAPBIPara) _biPara = std::move(*iAPBIPara);
  const Row row = GlobalConfigManager::Instance().GetTableShopByID(purchaseId);
  if (!row) return;
  const std::string& productId = row->product_id;
  // Reported before the connection check, so clicks made offline are counted too.
  Report(Event::CommonMonetizationEventIapPurchaseClick, productId);
  if (!Device::Current().IsOnline()) return Tell("&key.UI_no_internet_tips");

  IAPManager* store = IAPManager::Current();
  // A payment still owed takes precedence over plain ownership: it has to be completed with the
  // store, not just granted again.
  const bool isOwed = store && store->IsProductAlreadyOwned(productId);
  // An owned non-consumable is granted without a new payment. This path opens no waiting window,
  // has no transaction id, and skips the success report and the revenue time that Settle records.
  if (store && !isOwed && row->purchaseType == ShopPurchaseType::kNonConsumable && store->HasOwnedProduct(productId)) {
    GetIPAReward(row, "");
    return AnnouncePaid(row);
  }
  if (!store || store->GetAllProductInfo().empty()) return Tell("&key.UI_cannot_connect_to_google_play");
  if (purchaseId < 1) return;

  WaitingManager::Instance().OpenWindow(kPatienceSeconds);
  // Set before the store is called: if the answer came within the call, setting it afterwards
  // would leave the shop paying forever.
  _isPaying = true;
  if (isOwed) return store->CompleteUnfulfilledPayment(productId, Bind(this, &ShopModel::OnPurchased_BuDan));
  store->PurchaseProduct(productId, Bind(this, &ShopModel::OnPurchased));
}

void ShopModel::OnPurchased(bool success, const std::string& productId, ProductPtr product,
                            PurchaseFailureReason reason) {
  Settle(success, productId, product, reason, /*isLate=*/false);
}

void ShopModel::OnPurchased_BuDan(bool success, const std::string& productId, ProductPtr product,
                                  PurchaseFailureReason reason) {
  Settle(success, productId, product, reason, /*isLate=*/true);
}

void ShopModel::Settle(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason,
                       bool isLate) {
  // The wait ends before anything can return, so an unknown product id does not leave the player
  // behind the waiting window.
  _isPaying = false;
  WaitingManager::Instance().CloseWindow();
  const Row row = GlobalConfigManager::Instance().GetTableShopByPruchaseId(productId);
  if (!row) return Log::Warning("StoreUIModel OnPurchased: shop Config not found in OnPurchased");
  // Late screw purchases are passed on whole, failures included. Those answered in time carry on
  // below.
  if (isLate && row->productType == ShopProductType::kScrew) {
    return screwShop->OnPurchased_BuDan(success, productId, product, reason);
  }

  // Success without a product counts as a failure, because the payout needs its transaction id.
  if (!success || !product) {
    const bool cancelled = reason == PurchaseFailureReason::UserCancelled;
    Report(
        Event::CommonMonetizationEventIapPurchaseNotSuccess, productId,
        cancelled ? Failure::CommonMonetizationEventReasonIapCancel : Failure::CommonMonetizationEventReasonIapFailed);
    // A late failure is reported and logged, but raises no event and no notice, since the player
    // may be doing something else by now.
    if (isLate) return Log::Error("OnPurchased failed with reason = {}", EnumName(reason));
    EventDispatcher::Instance().DispatchEvent(EventEnum::OnIAPItemPaidFailed);
    // As offline play says it, and at once: the button has done nothing that the player could see.
    if (reason == PurchaseFailureReason::PurchasingUnavailable) Tell("&key.UI_no_internet_tips");
    // The connection works, so checking it would not help.
    if (reason == PurchaseFailureReason::Unknown) Tell("&key.UI_answer_not_understood");
    return;
  }

  // Compares by order: every product type from kFirstTripleMatch up is paid out by
  // GetIPAReward_Rc. A type added to the enum lands on one side or the other by its value.
  if (row->productType >= ShopProductType::kFirstTripleMatch) {
    GetIPAReward_Rc(row, product->transactionId, isLate);
  } else {
    GetIPAReward(row, product->transactionId);
  }
  Report(Event::CommonMonetizationEventIapPurchaseSuccess, productId);
  auto* common = StorageManager::GetStorage<StorageCommon>();
  common->SetAdsPredictUserGroup(kPayingUserGroup);
  common->SetLastRevenueTime(Clock::UnixMilliseconds());
  // Comes last, so listeners find the goods granted and the paying group and revenue time already
  // stored.
  AnnouncePaid(row);
}

// Not queued: a feature that pays its own goods out on these events must do so before the payment counts as delivered.
void ShopModel::AnnouncePaid(const Row& row) {
  EventDispatcher& bus = EventDispatcher::Instance();
  EngineErrors::Contain("Announcing a purchase", [&] { bus.DispatchEventImmediately(IAPGetPaidEvent(row->id)); });
  bus.DispatchEventImmediately(EventEnum::OnIAPItemPaid, {row, nullptr, _currentBuyObj});
}

void ShopModel::Report(Event type, const std::string& productId, Failure reason) const {
  BIManager::Instance().SendCommonMonetizationIAPEvent(type, std::string(EnumName(_biPara.placement)), reason,
                                                       productId, "", {_biPara.data1, _biPara.data2, _biPara.data3});
}

// Without an initialized store nothing happens, and the player sees no notice.
void ShopModel::RestorePurchase() {
  IAPManager* store = IAPManager::Current();
  if (store && store->IsInitialized()) store->RestorePurchases(&OnRestored);
}

}  // namespace velmora

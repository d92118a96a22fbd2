/*
 * Reports a purchase to the analytics, to the profile and to the outside services, each through a
 * function that can be called without the others. The functions keep no state of their own: what
 * lasts is the revenue that BookRevenue adds to StorageCommon, and nothing here guards against
 * booking or tracking the same payment twice, so the caller calls once for each payment.
 */
#include "shop/iap/iap_reports.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/timing/clock.h"
#include "network/analytics/bi_manager.h"
#include "platform/phone/social_service.h"
#include "platform/store/store_service.h"
#include "proto/bi.pb.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/core/providers.h"
#include "sdk/plugins/sdk.h"
#include "shop/iap/payment_book.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::IapReports {

void Step(IapStep step, const Detail& detail) {
  proto::BiEventCommon::IapDetail event;
  // The cast carries the number over unchanged, so both enums must give a step the same value.
  event.set_iap_step(static_cast<proto::BiEventCommon::IapStep>(step));
  event.set_product_id(detail.productId);
  event.set_payment_id(detail.paymentId);
  event.set_transaction_id(detail.transactionId);
  event.set_data(detail.data);
  BIManager::Instance().SendCommonEvent(event);
}

void BookRevenue(const UnfulfilledPayment& payment) {
  constexpr float kCentsPerDollar = 100;
  const float dollars = Numbers::TryParseFloat(payment.PriceUS).value_or(0);
  // Rounding keeps a float just under the cent from losing one: "4.99" gives 499. An unreadable or
  // negative price adds 0, so the totals never fall.
  const int cents = std::max(Numbers::RoundToInt(dollars * kCentsPerDollar), 0);

  auto* common = StorageManager::GetStorage<StorageCommon>();
  common->SetRevenueUSDCents(common->RevenueUSDCents() + cents);
  common->ActiveData().SetActiveRevenueUSDCents(common->ActiveData().ActiveRevenueUSDCents() + cents);
  common->SetLastRevenueTime(Clock::UnixMilliseconds());
  common->SetRevenueCount(common->RevenueCount() + 1);
}

void TrackPurchase(const UnfulfilledPayment& payment, const StoreProduct& product) {
  constexpr auto kEvent = "purchase";
  const std::string json = Json(Json::Object{{"price", product.localizedPrice},
                                             {"currency", product.isoCurrencyCode},
                                             {"transactionId", payment.TransactionId},
                                             {"isTest", payment.IsTest},
                                             {"productId", payment.ProductId}})
                               .Dump();
  Nexlet::PluginHubs::Instance().TrackAdjustEvent(kEvent, json);
  if (auto* firebase = Nexlet::SDK::GetInstance().Firebase()) firebase->TrackEvent(kEvent, Clock::UnixSeconds(), json);
  // A test payment stops here, though the two calls above do send it, marked by isTest.
  if (SocialService& social = *socialService; !payment.IsTest && social.IsInitialized()) {
    social.LogPurchase(product.localizedPrice, product.isoCurrencyCode,
                       {{"transactionId", payment.TransactionId}, {"productId", payment.ProductId}});
  }
  BIManager::Instance().OnThirdPartyTracking(payment.ProductId);
}

}  // namespace velmora::IapReports

#pragma once

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/store/store_service.h"
#include "proto/error_code.enums.h"
#include "shop/iap/payment_book.h"

namespace velmora {

namespace proto {
class Payment;
}

// The one way to the store. A purchase gets a payment id from the server, is paid at the store, accepted, delivered,
// and only then confirmed to the store and the server. Each step is on the disk before the next begins, so wherever
// the game or the server stops, the goods arrive once.
class IAPManager : public StoreListener, public std::enable_shared_from_this<IAPManager> {
 public:
  using Ids = std::vector<std::string>;
  // On success it must pay out before it returns: what it changes is saved with the mark that says so. The reason is
  // then Unknown.
  using PurchaseCallback =
      Action<bool /*success*/, const std::string& /*productId*/, ProductPtr, PurchaseFailureReason>;

  static constexpr float checkPendingPurchaseInterval = 60;

  static std::shared_ptr<IAPManager> Create();
  // The plugin layer's. Null when the game runs without purchases.
  static IAPManager* Current();

  // A list that is not given stays as it is.
  void Init(std::optional<Ids> consumableProductIds = {}, std::optional<Ids> nonconsumableProductIds = {},
            std::optional<Ids> subProductIds = {});
  bool IsInitialized() const { return _initialized; }

  void PurchaseProduct(const std::string& productId, PurchaseCallback callback, const std::string& attribution = {},
                       const std::string& userData = {});
  // Delivers what was paid for earlier.
  void CompleteUnfulfilledPayment(const std::string& productId, PurchaseCallback callback);
  void RestorePurchases(Action<const Ids&> restoreCompleted);
  // Gives the profile, once, the goods of the payments delivered on this device that it lacks, as when it was taken
  // from a copy made elsewhere before they were bought; `payout` pays one out, its revenue booked in the profile here,
  // and `payoutLate` one whose goods went as a late delivery's. Nothing while a purchase is under way or the store has
  // not started.
  void RedeliverMissing(const PurchaseCallback& payout, const PurchaseCallback& payoutLate);
  // Called by the payout of the product's payment being delivered, when its goods go as a late delivery's: given
  // again, they go so again.
  void NoteDeliveredLate(const std::string& productId);
  // For a profile just loaded or taken in place of this device's.
  void OnProfileTaken() { _payments.NameProfilesPayments(); }
  void OnTransactionsRestored(bool success);

  PaymentPtr CheckPendingPurchase() const { return _payments.FirstPending(); }
  // How often it has looked for payments left undelivered: once the store has started, and then every
  // checkPendingPurchaseInterval seconds of play.
  int PaymentScans() const { return _paymentScans; }
  // Paid at the store, and not yet delivered.
  bool IsProductAlreadyOwned(const std::string& productId) const;
  bool IsPurchaseInProgress() const { return _purchasingProductId.has_value(); }
  bool HasOwnedProduct(const std::string& productId) const { return GetOwnedProducts().contains(productId); }
  // These three are empty until the store has started.
  OrderedMap<std::string, EProductType> GetOwnedProducts() const;
  std::string GetOwnedProductsFormatString() const;
  std::vector<ProductPtr> GetAllProductInfo() const;
  EProductType GetProductTypeByProductId(const std::string& productId) const;
  std::optional<std::string> GetPaymentId(const std::string& productId) const;
  std::string GetUserData(const std::string& productId) const;
  // Milliseconds.
  int64_t GetRemainingTime(const std::string& productId) const;
  bool IsSubscribed(const std::string& productId) const;

  void OnInitialized() override;
  void OnInitializeFailed(StoreStartFailure reason, const std::string& message) override;
  Processing ProcessPurchase(ProductPtr product) override;
  void OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) override;
  // For a purchase that awaits approval.
  void OnDeferred(ProductPtr product);

  // Runs the task in the next frame, on the main thread. False, and dropped, if the queue stays busy.
  bool AddTask(Action<> task);

 private:
  static constexpr std::array kTypes = {EProductType::CONSUMABLE, EProductType::NONCONSUMABLE,
                                        EProductType::SUBSCRIPTION};

  const Ids& IdsOf(EProductType type) const { return _productIds[static_cast<int>(type)]; }
  void Update(float deltaTime);
  void RunTasks();
  void RetryInit(float deltaTime);
  void ScanPayments();
  void ScanSoon() { _checkPendingPurchaseClock = checkPendingPurchaseInterval; }

  // The callback gets null when the server gave no id, the failure's text, and whether the server answered at all.
  void PreparePayment(const std::string& productId,
                      Action<const proto::Payment*, ErrorCode, const std::string&, bool> done);
  // The newest payment of the product that the server holds open and that no payment here has; null when there is
  // none, or the server cannot tell.
  void FindServersOpenPayment(const std::string& productId, Action<const proto::Payment*> done);
  void StartAtStore(ProductPtr product, const proto::Payment& issued, const std::string& userData,
                    PurchaseCallback callback);
  PaymentPtr NotePaid(const StoreProduct& product);
  void Accept(const std::string& productId);
  void DoConfirmPendingPurchaseByID(const std::string& productId);
  void ConfirmAtStore(const std::string& productId);
  void FulfillPayment(const UnfulfilledPayment& payment, Action<> done);
  void FailPurchase(const std::string& productId, ProductPtr product, PurchaseFailureReason reason);

  bool _initialized = false;
  bool _isInitializing = false;
  std::array<Ids, kTypes.size()> _productIds;
  std::set<std::string> _owned;
  PaymentBook _payments;
  std::optional<std::string> _purchasingProductId;
  PurchaseCallback _callback;
  Action<const Ids&> _restoreCallback;
  std::set<std::string> _fulfilmentsUnderWay;
  std::recursive_timed_mutex _callbackLock;
  std::deque<Action<>> _callbackActionQueue;
  float _retryClock = 0;
  float _checkPendingPurchaseClock = 0;
  int _paymentScans = 0;
};

}  // namespace velmora

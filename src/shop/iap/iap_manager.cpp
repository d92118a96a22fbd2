/*
 * Starts the store, tracks which products it reports as owned, and looks after payments that were
 * left open. Update drives it: queued tasks run first, then either a new attempt to start the
 * store or, once it is up, the regular scan of payments. Purchase steps and restores queue their
 * work through AddTask, and RunTasks carries it out under the same lock. The payment book tells
 * what is paid and delivered, while `_owned` holds what the store has reported during this run;
 * the two answer different questions.
 */
#include "shop/iap/iap_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "framework/events/sdk_events.h"
#include "framework/timers/timer_manager.h"
#include "platform/device.h"
#include "platform/store/desktop_store.h"
#include "sdk/plugins/sdk.h"
#include "shop/iap/iap_reports.h"
#include "shop/iap/iap_utils.h"

namespace velmora {
namespace {

constexpr float kRetrySeconds = 5;
// The longest that AddTask or RunTasks waits for the queue before giving up, so a held lock delays
// a frame's RunTasks instead of hanging it.
constexpr std::chrono::milliseconds kLockPatience{200};

// Has no default case, so a compiler that checks switches can point out a reason added later. A
// value outside the enum gives empty text.
std::string_view Advice(StoreStartFailure reason) {
  switch (reason) {
    case StoreStartFailure::PurchasingUnavailable:
      return "Billing disabled! Ask the user if billing is disabled in device settings.";
    case StoreStartFailure::NoProductsAvailable:
      return "No products available for purchase! Developer configuration error; check product metadata!";
    case StoreStartFailure::AppNotKnown: return "Is your App correctly uploaded on the relevant publisher console?";
  }
  return {};
}

}  // namespace

// The manager has to be owned by a shared_ptr: Init hands the store weak_from_this(), which is
// empty for an object made any other way.
std::shared_ptr<IAPManager> IAPManager::Create() {
  const auto manager = std::make_shared<IAPManager>();
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(manager.get(), &IAPManager::Update));
  return manager;
}

IAPManager* IAPManager::Current() { return Nexlet::SDK::GetInstance().IapManager(); }

// RetryInit calls this again without lists, and the ids of the earlier call are then used. Once
// the store has started, a call changes nothing, not even the lists.
void IAPManager::Init(std::optional<Ids> consumableProductIds, std::optional<Ids> nonconsumableProductIds,
                      std::optional<Ids> subProductIds) {
  if (_initialized) return;
  _isInitializing = true;
  // The order must match the numeric values of EProductType, because IdsOf uses the type as an
  // index into `_productIds`.
  const std::array given = {&consumableProductIds, &nonconsumableProductIds, &subProductIds};
  for (size_t i = 0; i < given.size(); ++i) {
    // A list that is given but empty still replaces the old one.
    if (*given[i]) _productIds[i] = std::move(**given[i]);
  }
  // The book is loaded before the store starts, since ProcessPurchase looks up in it whatever paid
  // purchases the store reports.
  _payments.Load();
  OnProfileTaken();

  // The other two lists do not start the store by themselves; at least one consumable id is
  // needed.
  if (!IdsOf(EProductType::CONSUMABLE).empty()) {
    std::vector<StoreService::Wanted> wanted;
    for (const EProductType type : kTypes) {
      for (const std::string& id : IdsOf(type)) wanted.push_back({id, type});
    }
    // The store gets a weak pointer and so does not keep the manager alive.
    storeService->Initialize(std::move(wanted), weak_from_this());
  }
  IapReports::Step(
      IapStep::Initialize,
      {.data = fmt::format("consumableProductIdsCount = {} nonconsumableProductIdsCount = {}",
                           IdsOf(EProductType::CONSUMABLE).size(), IdsOf(EProductType::NONCONSUMABLE).size())});
}

void IAPManager::OnInitialized() {
  _isInitializing = false;
  // Set before the loop below: GetAllProductInfo returns nothing until this is true, and `_owned`
  // would stay empty.
  _initialized = true;
  _owned.clear();
  for (const ProductPtr& product : GetAllProductInfo()) {
    if (product->HasReceipt()) _owned.insert(product->id);
    IAPUtils::LearnCurrency(*product);
  }
  // Moves the clock to the full interval, so the next Update already scans for payments left by an
  // earlier run.
  ScanSoon();
  // Triggered after the owned products and currencies are filled in, so that listeners can ask for
  // them.
  EventManager::Instance().Trigger<IAPInitialized>().Trigger();
  IapReports::Step(IapStep::InitializeSuccess, {});
}

// `_initialized` stays false, so Update goes on calling RetryInit, which may try again now that no
// start is under way.
void IAPManager::OnInitializeFailed(StoreStartFailure reason, const std::string& message) {
  _isInitializing = false;
  const std::string name(EnumName(reason));
  Log::Error("IAPManager: OnInitializeFailed. Reason: {}{}", name, message.empty() ? "" : ". Message: " + message);
  Log::Error("IAPManager: {}", Advice(reason));
  IapReports::Step(IapStep::InitializeFailure, {.data = message.empty() ? name : name + " " + message});
}

// Tasks run whether or not the store has started.
void IAPManager::Update(float deltaTime) {
  RunTasks();
  if (!_initialized) return RetryInit(deltaTime);
  _checkPendingPurchaseClock += deltaTime;
  if (_checkPendingPurchaseClock >= checkPendingPurchaseInterval) ScanPayments();
}

void IAPManager::RetryInit(float deltaTime) {
  _retryClock += deltaTime;
  if (_retryClock < kRetrySeconds) return;
  // Reset before the checks, so an attempt skipped for being offline or already starting waits
  // another full 5 seconds.
  _retryClock = 0;
  if (_isInitializing || !thisDevice->IsOnline()) return;
  Log::Info("IAPManager: trying to start the store again");
  Init();
}

// Does two jobs: it closes delivered payments that are still in the book, and announces the first
// payment still waiting for delivery. One is announced per scan, as a second purchase cannot run
// beside the first; DoConfirmPendingPurchaseByID asks for an early scan if more are pending after
// a delivery.
void IAPManager::ScanPayments() {
  _checkPendingPurchaseClock = 0;
  ++_paymentScans;
  // A list of its own, because an answer to FulfillPayment closes that payment in the book.
  const std::vector<PaymentPtr> delivered = _payments.Delivered();
  // Goods that a failed save left in memory only must reach the disk before the payment is closed.
  if (!delivered.empty() && thisDevice->IsOnline() && Preferences::Save()) {
    for (const PaymentPtr& payment : delivered) FulfillPayment(*payment, {});
  }
  if (const PaymentPtr payment = CheckPendingPurchase()) {
    EventManager::Instance().Trigger<UnfulfilledPaymentPending>().Data(payment).Trigger();
  }
}

// The mutex is recursive, so a task may add another while RunTasks holds the lock; that one still
// runs in the same pass.
bool IAPManager::AddTask(Action<> task) {
  const std::unique_lock lock(_callbackLock, kLockPatience);
  if (!lock) {
    Log::Error("add Task failed");
    return false;
  }
  _callbackActionQueue.push_back(std::move(task));
  return true;
}

// Holds the lock while the tasks run. Another thread's AddTask therefore fails if they take longer
// than its 200 ms of patience.
void IAPManager::RunTasks() {
  const std::unique_lock lock(_callbackLock, kLockPatience);
  if (!lock) return Log::Error("lock_failed_on_update");
  try {
    while (!_callbackActionQueue.empty()) {
      // Taken off the queue before it runs, so a task that throws is not repeated. The exception
      // ends this pass, and the tasks behind it wait for the next frame.
      const Action<> task = std::move(_callbackActionQueue.front());
      _callbackActionQueue.pop_front();
      task();
    }
  } catch (...) {
    EngineErrors::ReportCaught("lock_failed_on_update");
  }
}

// Sends the store no request: the answer is built from what it has already reported. It comes
// through the task queue, not within this call.
void IAPManager::RestorePurchases(Action<const Ids&> restoreCompleted) {
  if (restoreCompleted) _restoreCallback = std::move(restoreCompleted);
  OnTransactionsRestored(true);
}

void IAPManager::OnTransactionsRestored(bool success) {
  AddTask([this, success] {
    if (!success) {
      Log::Warning("IAPManager: nothing could be restored");
      return _restoreCallback({});
    }
    Ids restored;
    for (const auto& [id, type] : GetOwnedProducts()) {
      // A non-consumable counts once owned, but a subscription only while it is running, so an
      // expired one is left out.
      if (type == EProductType::NONCONSUMABLE || IsSubscribed(id)) restored.push_back(id);
    }
    _restoreCallback(restored);
  });
}

// Reads the payment book, unlike HasOwnedProduct, which goes by `_owned`. A non-consumable that
// was delivered long ago is false here and can be true there.
bool IAPManager::IsProductAlreadyOwned(const std::string& productId) const {
  const PaymentPtr payment = _payments.Find(productId);
  return payment && payment->IsOwed();
}

// Walks the configured ids, so an owned product that is in none of the lists does not appear.
OrderedMap<std::string, EProductType> IAPManager::GetOwnedProducts() const {
  OrderedMap<std::string, EProductType> owned;
  for (const EProductType type : kTypes) {
    for (const std::string& id : IdsOf(type)) {
      if (_owned.contains(id)) owned[id] = type;
    }
  }
  return owned;
}

std::string IAPManager::GetOwnedProductsFormatString() const {
  std::string text;
  for (const auto& [id, type] : GetOwnedProducts()) text += fmt::format("{} : {}\n", id, EnumName(type));
  return text;
}

std::vector<ProductPtr> IAPManager::GetAllProductInfo() const {
  return _initialized ? storeService->Products() : std::vector<ProductPtr>();
}

// The first list that holds the id decides. An empty id is UNKNOWN even if a list contains one.
EProductType IAPManager::GetProductTypeByProductId(const std::string& productId) const {
  for (const EProductType type : kTypes) {
    if (!productId.empty() && std::ranges::count(IdsOf(type), productId) > 0) return type;
  }
  return EProductType::UNKNOWN;
}

// No value means that the book has no payment for the product; an empty id means a charge that the
// server has not yet given one.
std::optional<std::string> IAPManager::GetPaymentId(const std::string& productId) const {
  const PaymentPtr payment = _payments.Find(productId);
  return payment ? std::optional(payment->PaymentId) : std::nullopt;
}

// Empty both when there is no payment and when the payment carries no data;
// StoreModel::ParseUserData reads either as the default tag and 0.
std::string IAPManager::GetUserData(const std::string& productId) const {
  const PaymentPtr payment = _payments.Find(productId);
  return payment ? payment->UserData : "";
}

int64_t IAPManager::GetRemainingTime(const std::string& productId) const {
  return storeService->Subscription(productId).value_or(SubscriptionInfo()).remainingMilliseconds;
}

// False also for an id the store knows no subscription for, and for one still marked subscribed
// but expired.
bool IAPManager::IsSubscribed(const std::string& productId) const {
  const auto subscription = storeService->Subscription(productId);
  return subscription && subscription->subscribed && !subscription->expired;
}

}  // namespace velmora

#include "shop/iap/payment_book.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/data/preferences_batch.h"
#include "framework/utils/utils.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

template <class T>
T Read(std::string_view key) {
  const std::string text = CommonUtils::ReadFromLocal(key);
  try {
    if (!text.empty()) return FromJsonText<T>(text);
  } catch (const JsonError& error) {
    Log::Error("IAPManager: the saved {} cannot be read: {}", key, error.what());
  }
  return {};
}

}  // namespace

void PaymentBook::Load() {
  for (const auto& [productId, payment] : Read<decltype(_open)>(kOpenKey)) {
    if (!payment) continue;
    // Whoever waited for it is gone.
    payment->pending = payment->IsOwed();
    _open[productId] = payment;
  }
  _superseded = Read<decltype(_superseded)>(kSupersededKey);
  std::erase(_superseded, nullptr);
  _closed = Read<decltype(_closed)>(kClosedKey);
}

void PaymentBook::Store() const {
  CommonUtils::SaveToLocal(kOpenKey, ToJsonText(_open));
  CommonUtils::SaveToLocal(kSupersededKey, ToJsonText(_superseded));
  CommonUtils::SaveToLocal(kClosedKey, ToJsonText(_closed));
}

bool PaymentBook::Save() {
  Store();
  return Preferences::Save();
}

bool PaymentBook::SaveWithProfile(const Action<>& change) {
  {
    const Preferences::Batch batch;
    EngineErrors::Contain("Settling a payment", [&] { change(); });
    Store();
    StorageManager::Instance().SaveToLocal();
  }
  const bool saved = Preferences::Save();
  StorageManager::Instance().SetSyncForceRemote(true);
  return saved;
}

PaymentPtr PaymentBook::Open(const std::string& productId) {
  if (const PaymentPtr old = Find(productId); old && old->Delivered) _superseded.push_back(old);
  const auto payment = std::make_shared<UnfulfilledPayment>();
  payment->ProductId = productId;
  return _open[productId] = payment;
}

void PaymentBook::Close(const std::string& paymentId) {
  const auto isClosed = [&](const PaymentPtr& payment) {
    const bool closed = payment->Delivered && payment->PaymentId == paymentId;
    if (closed && !payment->TransactionId.empty() && !Closed(payment->TransactionId)) {
      _closed.push_back(payment->TransactionId);
      if (_closed.size() > kClosedKept) _closed.erase(_closed.begin());
    }
    return closed;
  };
  std::erase_if(_superseded, isClosed);
  for (const PaymentPtr& payment : _open.Values()) {
    if (isClosed(payment)) _open.erase(payment->ProductId);
  }
}

PaymentPtr PaymentBook::FirstPending() const {
  for (const auto& [productId, payment] : _open) {
    if (payment->pending) return payment;
  }
  return nullptr;
}

bool PaymentBook::Holds(const std::string& paymentId) const {
  const auto has = [&](const PaymentPtr& payment) { return payment->PaymentId == paymentId; };
  return std::ranges::any_of(_superseded, has) || std::ranges::any_of(_open.Values(), has);
}

bool PaymentBook::Closed(const std::string& transactionId) const {
  return std::ranges::find(_closed, transactionId) != _closed.end();
}

std::vector<PaymentPtr> PaymentBook::Delivered() const {
  std::vector<PaymentPtr> delivered = _superseded;
  for (const auto& [productId, payment] : _open) {
    if (payment->Delivered) delivered.push_back(payment);
  }
  return delivered;
}

}  // namespace velmora

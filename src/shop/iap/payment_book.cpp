/*
 * Keeps the purchases in progress and a record of those delivered, so that paid goods are neither
 * lost nor given twice. A payment enters through Open, is noted by NoteDelivered once its goods
 * are in the profile, and leaves through Close. Load must come first, and changes stay in memory
 * until Save or SaveWithProfile writes them out. The profile carries its own list of delivered
 * ids, which MissingFromProfile compares with the device's to find goods that a profile from
 * elsewhere lacks.
 */
#include "shop/iap/payment_book.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/data/preferences_batch.h"
#include "framework/utils/utils.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// Gives an empty value both for a key with no text and for text that does not parse; only the
// second is logged.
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

bool IsNoted(const std::vector<DeliveredPayment>& delivered, const std::string& paymentId) {
  return std::ranges::find(delivered, paymentId, &DeliveredPayment::PaymentId) != delivered.end();
}

// The oldest record is at the front, so the 65th pushes out the first. MissingFromProfile relies
// on this order.
void Append(std::vector<DeliveredPayment>& delivered, const UnfulfilledPayment& payment) {
  delivered.push_back({payment.PaymentId, payment.ProductId, payment.TransactionId, payment.PriceUS});
  if (delivered.size() > PaymentBook::kDeliveredKept) delivered.erase(delivered.begin());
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
  // The other methods use the pointers unchecked, so null entries must go here, as they do from
  // the open ones above.
  std::erase(_superseded, nullptr);
  _closed = Read<decltype(_closed)>(kClosedKey);
  _delivered = Read<decltype(_delivered)>(kDeliveredKey);
  _loaded = true;
  // Those delivered before this list was kept.
  for (const PaymentPtr& payment : Delivered()) {
    if (!IsNoted(_delivered, payment->PaymentId)) Append(_delivered, *payment);
  }
}

void PaymentBook::Store() const {
  CommonUtils::SaveToLocal(kOpenKey, ToJsonText(_open));
  CommonUtils::SaveToLocal(kSupersededKey, ToJsonText(_superseded));
  CommonUtils::SaveToLocal(kClosedKey, ToJsonText(_closed));
  CommonUtils::SaveToLocal(kDeliveredKey, ToJsonText(_delivered));
}

bool PaymentBook::Save() {
  Store();
  return Preferences::Save();
}

bool PaymentBook::SaveWithProfile(const Action<>& change) {
  {
    // The batch spans the change, the book and the profile, and the braces end it before the save
    // below. Store has to follow the change, or the book would be written as it was before.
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
  // Only a delivered predecessor is set aside, for Close to find later. An undelivered one drops
  // out of the book when the new payment takes its key.
  if (const PaymentPtr old = Find(productId); old && old->Delivered) _superseded.push_back(old);
  const auto payment = std::make_shared<UnfulfilledPayment>();
  payment->ProductId = productId;
  return _open[productId] = payment;
}

// An undelivered payment stays even if its id matches.
void PaymentBook::Close(const std::string& paymentId) {
  const auto isClosed = [&](const PaymentPtr& payment) {
    const bool closed = payment->Delivered && payment->PaymentId == paymentId;
    // The test also records: the transaction must be noted before its payment is erased. An empty
    // one is left out, since it would match every payment that has none.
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
  // Superseded payments come first, so that Load notes them ahead of the purchases that replaced
  // them.
  std::vector<PaymentPtr> delivered = _superseded;
  for (const auto& [productId, payment] : _open) {
    if (payment->Delivered) delivered.push_back(payment);
  }
  return delivered;
}

void PaymentBook::NoteDelivered(const UnfulfilledPayment& payment) {
  if (payment.PaymentId.empty()) return;
  if (!IsNoted(_delivered, payment.PaymentId)) Append(_delivered, payment);
  // Runs even if the device has noted the payment already, since goods given again to a profile
  // that lacked them must be named there too.
  NoteHeld(payment.PaymentId);
}

void PaymentBook::NoteDeliveredLate(const std::string& paymentId) {
  const auto noted = std::ranges::find(_delivered, paymentId, &DeliveredPayment::PaymentId);
  if (noted != _delivered.end()) noted->Late = true;
}

void PaymentBook::NoteHeld(const std::string& paymentId) {
  auto* common = StorageManager::FindStorage<StorageCommon>();
  if (!common) return;
  // A missing list starts out empty here and exists from then on, so NameProfilesPayments has to
  // come first for an older profile: it leaves an existing list alone.
  std::vector<std::string> held = common->DeliveredPayments().value_or(std::vector<std::string>());
  if (std::ranges::find(held, paymentId) != held.end()) return;
  held.push_back(paymentId);
  // A copy from the server may bring more than are kept.
  if (held.size() > kDeliveredKept) held.erase(held.begin(), held.end() - kDeliveredKept);
  common->SetDeliveredPayments(std::move(held));
}

std::vector<DeliveredPayment> PaymentBook::MissingFromProfile() const {
  const auto* common = StorageManager::FindStorage<StorageCommon>();
  if (!common || !common->DeliveredPayments()) return {};
  const std::vector<std::string>* named = &*common->DeliveredPayments();
  const auto isHeld = [&](const DeliveredPayment& payment) {
    return std::ranges::find(*named, payment.PaymentId) != named->end();
  };
  // A full list has let its oldest go: what was delivered here before the last of ours that it still names came to
  // it with that one, as every profile here since held it. One that names none of ours may have let them all go, so
  // it is given none: goods are given again only where the copy shows that it lacks them.
  auto from = _delivered.begin();
  if (named->size() >= kDeliveredKept) {
    const auto last = std::ranges::find_if(_delivered.rbegin(), _delivered.rend(), isHeld);
    if (last == _delivered.rend()) return {};
    // The base of a reverse iterator is the element after it: with A, B, C, D delivered and C the
    // last one named, the search starts at D, and B is not reported.
    from = last.base();
  }
  std::vector<DeliveredPayment> missing;
  std::copy_if(from, _delivered.end(), std::back_inserter(missing), std::not_fn(isHeld));
  return missing;
}

void PaymentBook::NameProfilesPayments() const {
  auto* common = StorageManager::FindStorage<StorageCommon>();
  // Before Load the empty book would write an empty list, which says that the profile holds
  // nothing.
  if (!_loaded || !common || common->DeliveredPayments()) return;
  std::vector<std::string> held;
  for (const DeliveredPayment& payment : _delivered) held.push_back(payment.PaymentId);
  common->SetDeliveredPayments(std::move(held));
}

}  // namespace velmora

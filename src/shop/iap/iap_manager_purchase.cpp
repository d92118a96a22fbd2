#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "network/analytics/bi_manager.h"
#include "network/api_manager.h"
#include "platform/store/desktop_store.h"
#include "proto/payment.pb.h"
#include "shop/iap/iap_manager.h"
#include "shop/iap/iap_reports.h"

namespace velmora {
namespace {

using Reason = PurchaseFailureReason;

StoreService& Store() { return *storeService; }

void TakeIssued(UnfulfilledPayment& payment, const proto::Payment& issued) {
  payment.PaymentId = issued.payment_id();
  payment.PriceUS = issued.price_u_s();
  payment.IsTest = issued.is_test();
}

// What a failed request to prepare a payment tells the player: a server that could not be reached, or that the player
// could not log in to, is the network's fault; one whose answer could not be read is nobody's that the player can
// mend; one that answered with a failure of its own, as on its full disk, refused it; one that refused otherwise has
// no such product to sell.
PurchaseFailureReason ReasonOf(ErrorCode code, const std::string& text, bool answered) {
  if (IsUnreadableReply(code, text)) return PurchaseFailureReason::Unknown;
  if (answered && code == ErrorCode::UnknownError) return PurchaseFailureReason::ServerRefused;
  switch (code) {
    case ErrorCode::TokenExpireError:
    case ErrorCode::UnknownError:
    case ErrorCode::NetworkError:
    case ErrorCode::HttpError:
    case ErrorCode::HttpTimeoutError:
    case ErrorCode::ConnectionClosedError: return PurchaseFailureReason::PurchasingUnavailable;
    default: return PurchaseFailureReason::ProductUnavailable;
  }
}

}  // namespace

void IAPManager::PurchaseProduct(const std::string& productId, PurchaseCallback callback,
                                 const std::string& /*attribution*/, const std::string& userData) {
  IapReports::Step(IapStep::Start, {productId});
  if (!_initialized) {
    Log::Error("IAPManager: PurchaseProduct {} failed. Not initialized.", productId);
    return callback(false, productId, nullptr, Reason::PurchasingUnavailable);
  }
  if (IsPurchaseInProgress()) return callback(false, productId, nullptr, Reason::DuplicateTransaction);
  // Nothing is charged that the game could not keep.
  if (Preferences::SavesAreFailing()) return callback(false, productId, nullptr, Reason::PurchasingUnavailable);
  const ProductPtr product = Store().FindProduct(productId);
  if (!product || !product->availableToPurchase) {
    Log::Error(
        "IAPManager: PurchaseProduct: FAILED. Not purchasing product, either is not found or is not available for "
        "purchase productId = {}",
        productId);
    return callback(false, productId, nullptr, Reason::ProductUnavailable);
  }

  PreparePayment(productId, [this, product, userData, callback](const proto::Payment* issued, ErrorCode code,
                                                                const std::string& text, bool answered) {
    if (issued) return StartAtStore(product, *issued, userData, callback);
    Log::Error("IAPManager: prepare product {} failed", product->id);
    callback(false, product->id, product, ReasonOf(code, text, answered));
  });
}

void IAPManager::PreparePayment(const std::string& productId,
                                Action<const proto::Payment*, ErrorCode, const std::string&, bool> done) {
  // A reply, though empty, comes only from a server that answered.
  const auto onError = [productId, done](ErrorCode code, const std::string& text, const proto::SPreparePayment* reply) {
    Log::Error("IAPManager: prepare purchase failed with errno = {} errmsg = {}", EnumName(code), text);
    IapReports::Step(IapStep::Prepare, {.productId = productId, .data = text});
    done(nullptr, code, text, reply != nullptr);
  };
  const auto onReply = [productId, done, onError](const proto::SPreparePayment& reply) {
    const std::string& paymentId = reply.payment().payment_id();
    if (paymentId.empty()) return onError(ErrorCode::PaymentNotExistsError, "the reply has no payment", &reply);
    IapReports::Step(IapStep::Prepare, {.productId = productId, .paymentId = paymentId, .data = "success"});
    done(&reply.payment(), ErrorCode::Success, {}, true);
  };
  proto::CPreparePayment request;
  request.set_product_id(productId);
  APIManager::Instance().Send<proto::SPreparePayment>(request, Guard(this, onReply), Guard(this, onError));
}

void IAPManager::StartAtStore(ProductPtr product, const proto::Payment& issued, const std::string& userData,
                              PurchaseCallback callback) {
  // Neither the payment of a running purchase nor one that has been paid may be replaced.
  if (IsPurchaseInProgress()) return callback(false, product->id, nullptr, Reason::DuplicateTransaction);
  if (IsProductAlreadyOwned(product->id)) return callback(false, product->id, product, Reason::ExistingPurchasePending);

  const PaymentPtr payment = _payments.Open(product->id);
  TakeIssued(*payment, issued);
  payment->UserData = userData;
  // The store charges only once the payment is on the disk: otherwise a restart would find a charge and no payment.
  if (!_payments.Save()) return callback(false, product->id, product, Reason::PurchasingUnavailable);

  _purchasingProductId = product->id;
  _callback = std::move(callback);
  Store().InitiatePurchase(product->id);
  IapReports::Step(IapStep::Initiate, {product->id});
}

IAPManager::Processing IAPManager::ProcessPurchase(ProductPtr product) {
  const std::string& id = product->id;
  IapReports::Step(IapStep::Callback,
                   {.productId = id, .transactionId = product->transactionId, .data = product->receipt});
  // Paid out and closed with the server, though the store did not keep that it was confirmed: confirmed, not paid
  // again.
  if (!product->transactionId.empty() && _payments.Closed(product->transactionId)) {
    Store().ConfirmPendingPurchase(id);
    return Processing::Complete;
  }
  _owned.insert(id);

  const PaymentPtr payment = NotePaid(*product);
  // The store is left to report it again when the earlier one is out of the way.
  if (payment->TransactionId != product->transactionId) return Processing::Pending;
  if (payment->Delivered) {
    ConfirmAtStore(id);
    return Processing::Complete;
  }
  if (_purchasingProductId == id) {
    // One without an id is accepted as soon as the server has given it one.
    if (!payment->PaymentId.empty() && payment->Status == PaymentStatus::PREPARED) Accept(id);
    return Processing::Pending;
  }

  payment->pending = true;
  const bool isSafe = _payments.Save() && !payment->PaymentId.empty();
  ScanSoon();
  if (IsPurchaseInProgress()) {
    const std::string data = fmt::format("purchasingProductId:{} not equal productId:{}", *_purchasingProductId, id);
    IapReports::Step(IapStep::Callback, {.productId = id, .transactionId = product->transactionId, .data = data});
    return isSafe ? Processing::Complete : Processing::Pending;
  }
  if (payment->PaymentId.empty()) {
    IapReports::Step(IapStep::Callback, {.productId = id, .data = "purchase_not_in_progress"});
  }
  return Processing::Pending;
}

PaymentPtr IAPManager::NotePaid(const StoreProduct& product) {
  PaymentPtr payment = _payments.Find(product.id);
  if (!payment || (payment->Delivered && payment->TransactionId != product.transactionId)) {
    payment = _payments.Open(product.id);
  }
  if (payment->Receipt.empty()) {
    payment->Receipt = product.receipt;
    payment->TransactionId = product.transactionId;
  }
  return payment;
}

void IAPManager::CompleteUnfulfilledPayment(const std::string& productId, PurchaseCallback callback) {
  if (!_initialized || !IsProductAlreadyOwned(productId)) return callback(false, productId, nullptr, Reason::Unknown);
  if (IsPurchaseInProgress()) return callback(false, productId, nullptr, Reason::DuplicateTransaction);

  _purchasingProductId = productId;
  _callback = std::move(callback);
  const PaymentPtr payment = _payments.Find(productId);
  if (!payment->PaymentId.empty()) return Accept(productId);
  // A charge whose payment this game has no record of, as when the record did not reach the disk: it closes the
  // payment that the server opened for it, rather than a new one.
  FindServersOpenPayment(productId, [this, payment](const proto::Payment* open) {
    if (open) {
      TakeIssued(*payment, *open);
      return Accept(payment->ProductId);
    }
    PreparePayment(payment->ProductId, [this, payment](const proto::Payment* issued, ErrorCode code,
                                                       const std::string& text, bool answered) {
      if (!issued) return FailPurchase(payment->ProductId, nullptr, ReasonOf(code, text, answered));
      TakeIssued(*payment, *issued);
      Accept(payment->ProductId);
    });
  });
}

void IAPManager::FindServersOpenPayment(const std::string& productId, Action<const proto::Payment*> done) {
  const auto onReply = [this, productId, done](const proto::SListUnfulfilledPayments& reply) {
    const auto& payments = reply.payments();
    const auto open = std::find_if(payments.rbegin(), payments.rend(), [&](const proto::Payment& payment) {
      return payment.product_id() == productId && !payment.payment_id().empty() &&
             !_payments.Holds(payment.payment_id());
    });
    done(open == payments.rend() ? nullptr : &*open);
  };
  const auto onError = [done](ErrorCode code, const std::string& text, const proto::SListUnfulfilledPayments*) {
    Log::Warning("IAPManager: the server's open payments are not known: {} {}", EnumName(code), text);
    done(nullptr);
  };
  APIManager::Instance().Send<proto::SListUnfulfilledPayments>(proto::CListUnfulfilledPayments(), Guard(this, onReply),
                                                               Guard(this, onError));
}

void IAPManager::Accept(const std::string& productId) {
  const PaymentPtr payment = _payments.Find(productId);
  AddTask(Bind(this, &IAPManager::DoConfirmPendingPurchaseByID, productId));
  // An earlier run may have come this far.
  if (payment->Status == PaymentStatus::ACCEPTED) return;

  _payments.SaveWithProfile([&] {
    payment->Status = PaymentStatus::ACCEPTED;
    IapReports::BookRevenue(*payment);
  });
  if (const ProductPtr product = Store().FindProduct(productId)) IapReports::TrackPurchase(*payment, *product);
}

void IAPManager::DoConfirmPendingPurchaseByID(const std::string& productId) {
  const PaymentPtr payment = _payments.Find(productId);
  const ProductPtr product = Store().FindProduct(productId);
  const bool isAwaited = _purchasingProductId == productId;
  const PurchaseCallback callback = isAwaited ? std::exchange(_callback, {}) : PurchaseCallback();
  if (!isAwaited) IapReports::Step(IapStep::Failure, {.productId = productId, .data = "purchase_not_in_progress"});

  const bool kept = _payments.SaveWithProfile([&] {
    // Nobody can pay out without the product, so the payment then waits for the scan.
    payment->Delivered = callback && product;
    payment->pending = !payment->Delivered;
    if (payment->Delivered) _payments.NoteDelivered(*payment);
    callback(true, productId, product, Reason::Unknown);
  });

  const auto endPurchase = [this, isAwaited] {
    if (isAwaited) _purchasingProductId.reset();
  };
  if (!product || !product->availableToPurchase) {
    IapReports::Step(IapStep::Failure, {.productId = productId, .data = "not_available_to_purchase"});
    return endPurchase();
  }
  // Goods that are not on the disk are not delivered: the store and the server go on holding the payment open, so that
  // the next start delivers it if the goods are lost with this run. The scan settles it once a save has kept them.
  if (!payment->Delivered || !kept) return endPurchase();
  FulfillPayment(*payment, endPurchase);
  if (CheckPendingPurchase()) ScanSoon();
}

void IAPManager::NoteDeliveredLate(const std::string& productId) {
  if (const PaymentPtr payment = _payments.Find(productId); payment && payment->Delivered) {
    _payments.NoteDeliveredLate(payment->PaymentId);
  }
}

void IAPManager::RedeliverMissing(const PurchaseCallback& payout, const PurchaseCallback& payoutLate) {
  if (!_initialized || IsPurchaseInProgress()) return;
  _payments.NameProfilesPayments();
  for (const DeliveredPayment& delivered : _payments.MissingFromProfile()) {
    const ProductPtr product = Store().FindProduct(delivered.ProductId);
    if (!product) {
      Log::Error("IAPManager: the goods of payment {} cannot be given again: the store has no {}", delivered.PaymentId,
                 delivered.ProductId);
      continue;
    }
    Log::Info("IAPManager: payment {} of {} was delivered here, and the profile taken since lacks it",
              delivered.PaymentId, delivered.ProductId);
    UnfulfilledPayment payment;
    payment.PaymentId = delivered.PaymentId;
    payment.ProductId = delivered.ProductId;
    payment.TransactionId = delivered.TransactionId;
    payment.PriceUS = delivered.PriceUS;
    // Noted first, as a delivery is: the profile that names the payment is not given its goods again.
    _payments.SaveWithProfile([&] {
      PaymentBook::NoteHeld(payment.PaymentId);
      IapReports::BookRevenue(payment);
      (delivered.Late ? payoutLate : payout)(true, payment.ProductId, product, Reason::Unknown);
    });
  }
}

void IAPManager::ConfirmAtStore(const std::string& productId) {
  Store().ConfirmPendingPurchase(productId);
  if (GetProductTypeByProductId(productId) == EProductType::CONSUMABLE) _owned.erase(productId);
}

void IAPManager::FulfillPayment(const UnfulfilledPayment& payment, Action<> done) {
  // The store comes first: once the server has answered, nothing here remembers the transaction.
  const ProductPtr product = Store().FindProduct(payment.ProductId);
  if (product && (!product->HasReceipt() || product->transactionId == payment.TransactionId)) {
    ConfirmAtStore(payment.ProductId);
  }
  if (!_fulfilmentsUnderWay.insert(payment.PaymentId).second) return done();

  const auto finish = [this, payment, done](bool closed, const std::string& data) {
    const std::string transactionId = payment.TransactionId.empty() ? "null" : payment.TransactionId;
    IapReports::Step(IapStep::Fulfill, {payment.ProductId, payment.PaymentId, transactionId, data});
    _fulfilmentsUnderWay.erase(payment.PaymentId);
    if (closed) {
      _payments.Close(payment.PaymentId);
      _payments.Save();
    }
    done();
  };
  const auto onError = [finish, id = payment.ProductId](ErrorCode code, const std::string& text,
                                                        const proto::SFulfillPayment*) {
    Log::Error("IAPManager: fulfill purchase productId {} failed with errno = {} errmsg = {}", id, EnumName(code),
               text);
    // That error means that only the answer to an earlier request was lost.
    finish(code == ErrorCode::PaymentAlreadyFulfilledError, text);
  };
  proto::CFulfillPayment request;
  request.set_payment_id(payment.PaymentId);
  APIManager::Instance().Send<proto::SFulfillPayment>(
      request, Guard(this, [finish](const proto::SFulfillPayment&) { finish(true, "success"); }), Guard(this, onError));
}

void IAPManager::OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) {
  const std::string id = product->id;
  const std::string name(EnumName(reason));
  const StoreService::LastError error = Store().GetLastError();
  std::string detail = fmt::format("OnPurchaseFailed product = {} reason = {} error_code = {}", id, name, error.code);
  if (!error.description.empty()) detail += " description = " + error.description;
  Log::Error("{}", detail);
  IapReports::Step(IapStep::Failure, {.productId = id, .data = reason == Reason::Unknown ? name + detail : name});

  if (reason == Reason::DuplicateTransaction && !IsProductAlreadyOwned(id)) {
    AddTask([this, id] {
      if (!Store().FindProduct(id) || IsProductAlreadyOwned(id)) return;
      Store().ConfirmPendingPurchase(id);
      IapReports::Step(IapStep::Failure, {.productId = id, .data = "duplicate_transaction_not_owned_confirm"});
    });
  }
  FailPurchase(id, product, reason);
}

void IAPManager::FailPurchase(const std::string& productId, ProductPtr product, PurchaseFailureReason reason) {
  _purchasingProductId.reset();
  std::exchange(_callback, {})(false, productId, product, reason);
}

void IAPManager::OnDeferred(ProductPtr product) {
  Log::Info("Purchase deferred: {}", product->id);
  BIManager::Instance().SendException(std::runtime_error("iOS延时处理，暂未实现"));
}

}  // namespace velmora

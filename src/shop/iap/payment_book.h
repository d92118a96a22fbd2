#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"

namespace velmora {

enum class PaymentStatus { PREPARED = 0, ACCEPTED = 2 };

// A payment from the moment that the server gives it an id until the server has heard of its delivery.
struct UnfulfilledPayment {
  // Empty for a purchase that the store reported out of the blue, until the server has been asked.
  std::string PaymentId;
  std::string ProductId;
  std::string TransactionId;
  PaymentStatus Status = PaymentStatus::PREPARED;
  std::string Receipt;
  std::string UserData;
  // Paid with nobody waiting for it.
  bool pending = false;
  std::string PriceUS;
  bool IsTest = false;
  // The goods are in the saved profile.
  bool Delivered = false;

  FIELDS(UnfulfilledPayment, PaymentId, ProductId, TransactionId, Status, Receipt, UserData, pending, PriceUS, IsTest,
         Delivered);

  bool IsPaid() const { return Status == PaymentStatus::ACCEPTED || !Receipt.empty(); }
  bool IsOwed() const { return IsPaid() && !Delivered; }
};
using PaymentPtr = std::shared_ptr<UnfulfilledPayment>;

// The open payments, at most one for each product, and their copy in the preferences.
class PaymentBook {
 public:
  static constexpr auto kOpenKey = "unfulfilled_payments";
  // Delivered payments whose product was bought again before the server had heard of them.
  static constexpr auto kSupersededKey = "superseded_payments";
  // The store's transactions of the payments closed last, so that one the store reports again is not paid out twice.
  static constexpr auto kClosedKey = "closed_transactions";
  static constexpr size_t kClosedKept = 64;

  void Load();
  // True once it is on the disk.
  bool Save();
  // Makes a change to the profile and to payments, and saves both in one transaction. True once they are on the disk;
  // else they wait in memory for the next save that succeeds.
  bool SaveWithProfile(const Action<>& change);

  PaymentPtr Find(const std::string& productId) const { return _open.ValueOr(productId); }
  // Takes the place of the product's open payment.
  PaymentPtr Open(const std::string& productId);
  void Close(const std::string& paymentId);
  PaymentPtr FirstPending() const;
  // Whether any payment here, open or superseded, has this id.
  bool Holds(const std::string& paymentId) const;
  // Whether a payment closed here was paid by this transaction of the store's.
  bool Closed(const std::string& transactionId) const;
  std::vector<PaymentPtr> Delivered() const;

 private:
  void Store() const;

  OrderedMap<std::string, PaymentPtr> _open;
  std::vector<PaymentPtr> _superseded;
  std::vector<std::string> _closed;
};

}  // namespace velmora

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

// A payment whose goods went into the profile on this device: what it takes to give them again to a profile that
// lacks them.
struct DeliveredPayment {
  std::string PaymentId;
  std::string ProductId;
  std::string TransactionId;
  std::string PriceUS;
  // Its goods went as a late delivery's, with what one brings besides (absent in a record kept before it was noted).
  bool Late = false;

  FIELDS(DeliveredPayment, PaymentId, ProductId, TransactionId, PriceUS, Late);
};

// The open payments, at most one for each product, and their copy in the preferences.
class PaymentBook {
 public:
  static constexpr auto kOpenKey = "unfulfilled_payments";
  // Delivered payments whose product was bought again before the server had heard of them.
  static constexpr auto kSupersededKey = "superseded_payments";
  // The store's transactions of the payments closed last, so that one the store reports again is not paid out twice.
  static constexpr auto kClosedKey = "closed_transactions";
  static constexpr size_t kClosedKept = 64;
  // The payments delivered on this device last, oldest first, also once closed.
  static constexpr auto kDeliveredKey = "delivered_payments";
  static constexpr size_t kDeliveredKept = 64;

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

  // Notes that the payment's goods are in the profile, there and here. Call it in the change of SaveWithProfile that
  // puts them there.
  void NoteDelivered(const UnfulfilledPayment& payment);
  // Notes that the goods of a payment noted as delivered went as a late delivery's.
  void NoteDeliveredLate(const std::string& paymentId);
  // The payments delivered on this device whose goods the profile lacks, oldest first: none for a profile saved before
  // it named the payments that it holds, which holds them all.
  std::vector<DeliveredPayment> MissingFromProfile() const;
  // A profile that does not name its payments, saved before they were named, holds those delivered here: it is given
  // their names, so that a copy of it taken elsewhere is known to hold them. One made since names them from the start.
  void NameProfilesPayments() const;
  // Notes in the profile that it holds the payment's goods.
  static void NoteHeld(const std::string& paymentId);

 private:
  void Store() const;

  OrderedMap<std::string, PaymentPtr> _open;
  std::vector<PaymentPtr> _superseded;
  std::vector<std::string> _closed;
  std::vector<DeliveredPayment> _delivered;
  bool _loaded = false;
};

}  // namespace velmora

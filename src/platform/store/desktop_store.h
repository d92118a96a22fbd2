#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/wiring.h"
#include "engine/data/fields.h"
#include "platform/store/store_service.h"

namespace velmora {

// A store that takes no money. It asks on a sheet marked as simulated, and keeps what it has sold in a file of its own,
// so that unconfirmed and owned purchases outlast the game.
class DesktopStore final : public StoreService {
 public:
  struct Listing {
    std::string title;
    std::string description;
    double dollars = 0;
  };
  // Any but Ask answers without the sheet.
  enum class Answer { Ask, Pay, Fail };

  // What the publisher would have entered at a real store. A product without a listing is not for sale.
  static inline std::function<std::optional<Listing>(const std::string& productId)> catalogue;

  void Initialize(std::vector<Wanted> products, std::weak_ptr<StoreListener> listener) override;
  std::vector<ProductPtr> Products() const override { return {_products.begin(), _products.end()}; }
  ProductPtr FindProduct(const std::string& id) const override { return Find(id); }
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& id) override;
  std::optional<SubscriptionInfo> Subscription(const std::string& id) const override;
  LastError GetLastError() const override { return _lastError; }

  // Takes a payment whether or not the game has asked for one, as when a parent approves it later.
  void Pay(const std::string& id);
  void SetAvailable(const std::string& id, bool available);
  bool IsUnconfirmed(const std::string& id) const;
  // Every payment ever taken on this data folder, confirmed or not.
  int SalesMade() const { return _ledger.salesMade; }

  Answer answer = Answer::Ask;
  PurchaseFailureReason failure = PurchaseFailureReason::PaymentDeclined;
  std::optional<StoreStartFailure> startFailure;

 private:
  struct Sale {
    std::string transactionId;
    int64_t paidAt = 0;
    bool confirmed = false;

    FIELDS(Sale, transactionId, paidAt, confirmed);
  };
  struct Ledger {
    int salesMade = 0;
    std::map<std::string, Sale> held;

    FIELDS(Ledger, salesMade, held);
  };

  std::shared_ptr<StoreProduct> Find(const std::string& id) const;
  void Open(const std::vector<Wanted>& products);
  void ShowSheet(const std::string& id);
  void Report(const std::string& id);
  void Refuse(const std::string& id, PurchaseFailureReason reason);
  bool IsHeld(const StoreProduct& product) const;
  void LoadLedger();
  bool SaveLedger();
  void ShowReceipts();

  std::weak_ptr<StoreListener> _listener;
  std::vector<std::shared_ptr<StoreProduct>> _products;
  Ledger _ledger;
  LastError _lastError;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& storeService = *new Port<StoreService, DesktopStore>("StoreService");

}  // namespace velmora

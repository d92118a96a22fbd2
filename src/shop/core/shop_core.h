#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "configs/rows/global_rows.h"
#include "engine/core/ref.h"
#include "platform/store/store_service.h"
#include "proto/bi.enums.h"

namespace velmora {

class Component;
class Node;
class StorageShop;

// What analytics is told of a purchase.
struct IAPBIPara {
  CommonMonetizationAdEventPlacement placement{};
  std::string data1 = {};
  std::string data2 = {};
  std::string data3 = {};
  std::string productId = {};
  std::string transactionId = {};
};

// What one store differs in from another that sells through the same purchase manager: its table, its purchase
// record and the names of its paid events.
struct ShopTraits {
  std::string_view paidEvent;
  std::string_view failedEvent;
  Rows<TableShop> (*rows)();
  RowPtr<TableShop> (*byId)(int shopId);
  RowPtr<TableShop> (*byProductId)(std::string_view productId);
  const Rows<TableIAPLevel>& (*iapLevels)();
  StorageShop& (*record)();
};

// What every store books of a paid row in its purchase record. The row goes into the history, a row that counts
// once only the first time: true when it went in. A bundle goes into the bundles bought, and one sold a number of times
// a day counts the day's purchase.
bool BookPurchase(StorageShop& record, const TableShop& row, bool countsOnce);
void BookBundle(StorageShop& record, const TableShop& row);

// Runs a purchase of a table row through the purchase manager, announces the outcome and gives the prices and the
// offers that depend on what the player has paid. What a paid row grants is the store's own.
//
// A paid row is announced by IAPGetPaidEvent and then by the store's paid event with the row, nothing, and the node
// it was bought from; what their listeners grant is saved together with the payment. A failure is announced by the
// store's failed event. Every way out of a purchase clears IsPaying.
class ShopCore {
 public:
  using Row = RowPtr<TableShop>;
  // How a paid row reaches the profile: as its purchase ends, after the purchase had ended, or once more, into a
  // profile taken since in place of the one that got it and that lacks it, as it came the first time.
  enum class Delivery { OnTime, Late, Again, LateAgain };
  static bool GivenAgain(Delivery delivery) { return delivery == Delivery::Again || delivery == Delivery::LateAgain; }
  // With what a late delivery brings besides.
  static bool AsLate(Delivery delivery) { return delivery == Delivery::Late || delivery == Delivery::LateAgain; }

  explicit ShopCore(const ShopTraits& traits) : _traits(traits) {}
  virtual ~ShopCore() = default;

  // Without `iAPBIPara` those of the last purchase stay.
  void Purchase(int purchaseId, std::optional<IAPBIPara> iAPBIPara = {}, Node* buyTrans = nullptr);
  void RestorePurchase();
  bool IsPaying() const { return _isPaying; }

  void OnPurchased(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason);
  // For what was paid earlier and is delivered only now.
  void OnPurchasedBuDan(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason);
  // For what was delivered on this device into a profile that a copy lacking it has replaced since: the goods of its
  // purchase, shown as a late delivery's are, and nothing told again to analytics, which heard of the purchase then.
  void OnDeliveredAgain(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason);
  // The same for one that was delivered late, with what the late delivery brought besides.
  void OnDeliveredLateAgain(bool success, const std::string& productId, ProductPtr product,
                            PurchaseFailureReason reason);

  Row GetRow(int shopId) const { return _traits.byId(shopId); }
  ProductPtr GetProductInfo(int shopItemId) const;
  // The store's own text, or else the table's price in dollars; empty for an id without a row.
  std::string GetPrice(int shopId) const;
  // "30%"
  std::string GetDiscount(int shopId) const;
  // US cents.
  int GetAvgPrice() const;
  // The row of the first spending band that fits the player, or of the first band; null without bands.
  Row GetSpecialBundleItem() const;

 protected:
  // The lifetime that the store's callbacks are tied to.
  virtual Component& Host() = 0;
  // Pays the row out.
  virtual void Grant(const Row& row, const std::string& transactionId, Delivery delivery) = 0;
  // Another store settles this delivery, which comes after its purchase had ended; true when it has.
  virtual bool HandOnLate(const Row& row, Delivery delivery, bool success, const std::string& productId,
                          ProductPtr product, PurchaseFailureReason reason) {
    return false;
  }

  const ShopTraits& Traits() const { return _traits; }
  StorageShop& Record() const { return _traits.record(); }
  Rows<TableShop> Select(const std::function<bool(const TableShop&)>& wanted) const;
  static Rows<TableShop> Select(const std::function<bool(const TableShop&)>& wanted, Rows<TableShop> rows);
  // The first two candidates dearer than the last purchase; failing that, the last two of all.
  Rows<TableShop> NextTwo(const Rows<TableShop>& all, const Rows<TableShop>& candidates) const;
  // Puts `lead` at the front of the page in place of its first row, or alone on an empty page. A lead that the page
  // holds already trades places with the first row instead, so that no row is offered twice.
  static void Lead(Rows<TableShop>& page, const Row& lead);
  void AnnouncePaid(const Row& row);

  IAPBIPara _biPara;

 private:
  void Settle(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason,
              Delivery delivery);
  void Report(CommonMonetizationIAPEventType type, const std::string& productId,
              CommonMonetizationIAPEventFailedReason reason = {}) const;
  void OnRestored(const std::vector<std::string>& productIds);
  int DaysSinceRevenue() const;

  const ShopTraits& _traits;
  bool _isPaying = false;
  Ref<Node> _currentBuyObj;
};

}  // namespace velmora

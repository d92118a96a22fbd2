#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(EProductType, UNKNOWN = -1, CONSUMABLE = 0, NONCONSUMABLE = 1, SUBSCRIPTION = 2);
// NoStorage: the sale could not be written down on this device, as on a full disk. ServerRefused: the game's server
// answered, and would not take the payment.
NAMED_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
           UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown, NoStorage, ServerRefused);
NAMED_ENUM(StoreStartFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown);

// Something that the store sells, as it stands for this player.
struct StoreProduct {
  std::string id;
  std::string storeSpecificId;
  EProductType type = EProductType::CONSUMABLE;
  std::string title;
  std::string description;
  std::string localizedPriceString;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
  bool availableToPurchase = true;
  // Of the purchase that the player holds; empty when there is none.
  std::string receipt;
  std::string transactionId;

  bool HasReceipt() const { return !receipt.empty(); }
};
using ProductPtr = std::shared_ptr<const StoreProduct>;

struct SubscriptionInfo {
  bool subscribed = false;
  bool expired = false;
  int64_t remainingMilliseconds = 0;
};

class StoreListener {
 public:
  // A pending purchase is reported again at every start until it has been confirmed.
  enum class Processing { Complete, Pending };

  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(StoreStartFailure reason, const std::string& message) = 0;
  virtual Processing ProcessPurchase(ProductPtr product) = 0;
  virtual void OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) = 0;
};

// The store's billing service. It answers on the main thread, and never inside the call.
class StoreService : public std::enable_shared_from_this<StoreService> {
 public:
  struct Wanted {
    std::string id;
    EProductType type;
  };
  struct LastError {
    std::string code;
    std::string description;
  };

  virtual void Initialize(std::vector<Wanted> products, std::weak_ptr<StoreListener> listener) = 0;
  virtual std::vector<ProductPtr> Products() const = 0;
  virtual ProductPtr FindProduct(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Does nothing when the product has no pending purchase.
  virtual void ConfirmPendingPurchase(const std::string& id) = 0;
  virtual std::optional<SubscriptionInfo> Subscription(const std::string& id) const = 0;
  virtual LastError GetLastError() const = 0;
};

}  // namespace velmora

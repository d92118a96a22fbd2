#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configs/core/table.h"
#include "engine/core/callback.h"
#include "engine/core/ref.h"
#include "framework/core/manager.h"
#include "platform/store/store_service.h"

namespace velmora {

class Node;
namespace GameConfig {
struct Shop;
}

// The store's product whose own id is that one; the first in the store's order. Null without a store.
ProductPtr FindStoreProduct(std::string_view productId);
// What a price reads: the store's own text, or else the configured dollars ("$4.99", "$5").
std::string PriceText(const ProductPtr& product, float configuredPrice);

// A feature's handler of the purchases that carry its tag.
class StoreModelProxyBase {
 public:
  virtual ~StoreModelProxyBase() = default;
  virtual std::string guid() const = 0;
  virtual void Purchase(int shopId) = 0;
  virtual void OnPurchased(int shopId, const std::string& productId, ProductPtr product) = 0;
  virtual void OnFailed(int shopId, const std::string& productId, ProductPtr product, PurchaseFailureReason reason) = 0;
};

// The price texts and shop rows that every mode reads, and the tagged purchases of features with a proxy. Purchases
// of the mode's own cells go through the shop, which grants them and announces them with the cell's node.
class StoreModel : public Manager<StoreModel> {
 public:
  static constexpr std::string_view kDefaultTag = "StoreBellwick";
  static constexpr std::string_view kRfmWeightKey = "RFMWeight";
  enum class eProductType { None = 0, Gold = 1, Sale = 2, Bundle = 3, StarterPack = 15 };
  using RewardCallback = std::function<void(const RowPtr<GameConfig::Shop>& shopConfig, const std::string& txId)>;

  // Starts the shop's purchase of that row, flown from `buyTrans` once it is paid.
  void Purchase(int purchaseId, Node* buyTrans);
  // A purchase whose outcome goes to the proxy of the tag `from`.
  void purchase(const std::string& productId, int purchaseId, const std::string& from, Action<> onStart = {},
                Action<> onFailed = {});
  void OnPurchasedDispatch(bool success, const std::string& productId, ProductPtr product,
                           PurchaseFailureReason failureReason);
  void Register(const std::shared_ptr<StoreModelProxyBase>& proxy);
  void UnRegister(const std::shared_ptr<StoreModelProxyBase>& proxy);

  RowPtr<GameConfig::Shop> GetShopConfigById(int shopConfigId) const;
  ProductPtr GetProductInfo(int shopItemId) const;
  float GetPrice(int id) const;
  std::string GetPriceString(int id) const;

  void AddRewardCallback(eProductType type, RewardCallback callback, bool onSuccess = true);
  void InvokeIPARewardCallback(bool success, int productType, const RowPtr<GameConfig::Shop>& shopConfig,
                               const std::string& transactionID);
  uint64_t GetLastPayTime() const { return 0; }
  void Dispose() {}
  // The store's state as the log tells it: whether it is up, and how many products it offers.
  std::string DescribeStore() const;

  // The tag and the shop id of a purchase's user data ("tag_12"); the default tag and 0 where it does not parse.
  static std::pair<std::string, int> ParseUserData(std::string_view userData);

  Ref<Node> currentBuyObj;
  bool PurchaseSuccess = false;

 private:
  std::map<std::string, std::shared_ptr<StoreModelProxyBase>, std::less<>> proxies;
  std::map<int, std::vector<RewardCallback>> _onGetIPAReward;
  std::map<int, std::vector<RewardCallback>> _onIPARewardFailed;
};

}  // namespace velmora

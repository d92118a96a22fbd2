/*
 * Turns shop ids into config rows, store products and prices, and carries tagged purchases to the
 * proxy registered under the tag. purchase() packs the tag and the shop id into the payment's user
 * data; when the outcome comes back, OnPurchasedDispatch reads that text from the payment, splits
 * it and looks the proxy up by the tag. A proxy therefore has to be registered before its outcome
 * arrives. Reward callbacks are a separate registry, keyed by product type, with one map for
 * successes and one for failures.
 */
#include "shop/core/store_model.h"

#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "economy/items/game_config_manager.h"
#include "engine/core/log.h"
#include "engine/data/enum_names.h"
#include "engine/data/format.h"
#include "engine/data/preferences.h"
#include "engine/scene/node.h"
#include "sdk/ads/ad_logic_manager.h"
#include "shop/core/shop_model.h"
#include "shop/iap/iap_manager.h"
#include "ui/dialogs/cannot_save.h"

namespace velmora {
namespace {

// Accepts only text that is a whole decimal int: "12" gives 12, while "", "12a" and a number too
// large for an int give 0. Zero thus stands for no readable id.
int ParseId(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

// A linear search by the store's own id, not by the shop id. The list is empty until the store has
// started, so the result is null then as well.
ProductPtr FindStoreProduct(std::string_view productId) {
  const IAPManager* store = IAPManager::Current();
  if (!store) return nullptr;
  for (const ProductPtr& product : store->GetAllProductInfo()) {
    if (product->storeSpecificId == productId) return product;
  }
  return nullptr;
}

// A product whose store text is empty falls back to the configured price too.
std::string PriceText(const ProductPtr& product, float configuredPrice) {
  if (product && !product->localizedPriceString.empty()) return product->localizedPriceString;
  return "$" + FormatValue(configuredPrice);
}

void StoreModel::Purchase(int purchaseId, Node* buyTrans) {
  currentBuyObj = buyTrans;
  // The shop starts the purchase, grants it, and announces it with the node it was bought from.
  ShopModel::Instance().Purchase(purchaseId, {}, buyTrans);
}

// `onFailed` answers for the refusals checked first; what happens after PurchaseProduct has been
// called arrives through OnPurchasedDispatch instead.
void StoreModel::purchase(const std::string& productId, int purchaseId, const std::string& from, Action<> onStart,
                          Action<> onFailed) {
  IAPManager* store = IAPManager::Current();
  // PurchaseProduct refuses a purchase in this state too, but checking here lets the player be
  // told why.
  const bool cannotKeep = Preferences::SavesAreFailing();
  if (!store || store->GetAllProductInfo().empty() || cannotKeep) {
    if (cannotKeep) UIPopupCannotSaveController::Tell();
    if (onFailed) onFailed();
    return;
  }
  // Zero is what ParseUserData returns for an unreadable id, so it can't serve as a real one.
  if (purchaseId < 1) return;
  if (onStart) onStart();
  // Owned here means paid but not yet delivered. That payment must reach its goods first and may
  // not be replaced by a second one.
  if (store->IsProductAlreadyOwned(productId)) return;
  AdLogicManager::Instance().SetSpecialOrder(true);
  // The tag "battle" and the id 12 travel as "battle_12". A tag must hold no underscore itself, or
  // ParseUserData gives up on the text.
  store->PurchaseProduct(productId, Bind(this, &StoreModel::OnPurchasedDispatch), R"({"currentLevelId":1})",
                         fmt::format("{0}_{1}", from, purchaseId));
  Log::Info("Purchase Id : {}", purchaseId);
}

// "battle_12" gives {"battle", 12}, and a bare "12" gives the default tag with 12. "battle_x"
// keeps its tag but gets the id 0.
std::pair<std::string, int> StoreModel::ParseUserData(std::string_view userData) {
  if (userData.empty()) return {std::string(kDefaultTag), 0};
  const size_t first = userData.find('_');
  if (first == std::string_view::npos) return {std::string(kDefaultTag), ParseId(userData)};
  // With two underscores, as in "a_b_12", the text is not split at all: the result is the default
  // tag and 0.
  if (userData.find('_', first + 1) != std::string_view::npos) return {std::string(kDefaultTag), 0};
  return {std::string(userData.substr(0, first)), ParseId(userData.substr(first + 1))};
}

// Runs as IAPManager's purchase callback. The user data is looked up by product id, which works
// for a delivery because the payment is closed in the book only after this callback has returned.
void StoreModel::OnPurchasedDispatch(bool success, const std::string& productId, ProductPtr product,
                                     PurchaseFailureReason failureReason) {
  const IAPManager* store = IAPManager::Current();
  const auto [tag, shopId] = ParseUserData(store ? store->GetUserData(productId) : std::string());
  Log::Info("---StorePay OnPurchasedDispatch");
  const auto proxy = proxies.find(tag);
  if (proxy == proxies.end()) {
    // The store counts the payment as delivered once this returns, so with nobody to take it the shop grants it.
    if (success && product) ShopModel::Instance().OnPurchasedBuDan(success, productId, product, failureReason);
    return;
  }
  // A success without a product goes to OnFailed: IAPManager leaves such a payment undelivered for
  // a later scan, so nothing may be paid out for it now.
  if (success && product) return proxy->second->OnPurchased(shopId, productId, product);
  Log::Info("OnPurchased failed with reason = {}", EnumName(failureReason));
  proxy->second->OnFailed(shopId, productId, product, failureReason);
}

// The first proxy with a given guid stays; a second one with the same guid is ignored until the
// first is unregistered. The guid must equal the `from` passed to purchase().
void StoreModel::Register(const std::shared_ptr<StoreModelProxyBase>& proxy) {
  if (proxy) proxies.try_emplace(proxy->guid(), proxy);
}

// Removes by guid, not by object, so another proxy with an equal guid takes the registered one
// out.
void StoreModel::UnRegister(const std::shared_ptr<StoreModelProxyBase>& proxy) {
  if (proxy) proxies.erase(proxy->guid());
}

RowPtr<GameConfig::Shop> StoreModel::GetShopConfigById(int shopConfigId) const {
  return FindRow(GameConfigManager::Instance().ShopList(), &GameConfig::Shop::Id, shopConfigId);
}

// Goes from the shop id to the row, and from the row's Product_id to the store's product. Null can
// mean no store, no such row, or a product the store does not offer.
ProductPtr StoreModel::GetProductInfo(int shopItemId) const {
  const IAPManager* store = IAPManager::Current();
  if (!store) {
    Log::Warning("products is null");
    return nullptr;
  }
  const auto row = GetShopConfigById(shopItemId);
  if (!row) {
    Log::Warning("shopConfig is null {}", shopItemId);
    return nullptr;
  }
  return FindStoreProduct(row->Product_id);
}

// The amount is in the store's currency when the store has the product, and in configured dollars
// otherwise, so two results need not be comparable. An unknown id costs 0.
float StoreModel::GetPrice(int id) const {
  const auto row = GetShopConfigById(id);
  if (!row) {
    Log::Warning("配置表错误：{}", id);
    return 0;
  }
  if (const ProductPtr product = GetProductInfo(id)) {
    Log::Info("价格从平台获取");
    return static_cast<float>(product->localizedPrice);
  }
  Log::Info("价格从配置表获取");
  return row->Price;
}

// An unknown id shows up on screen as "error:12" rather than as a believable price.
std::string StoreModel::GetPriceString(int id) const {
  const auto row = GetShopConfigById(id);
  if (!row) {
    Log::Warning("配置表错误：{}", id);
    return fmt::format("error:{0}", id);
  }
  return PriceText(GetProductInfo(id), row->Price);
}

// Callbacks pile up and none is ever removed, so adding one twice runs it twice, and whatever it
// captures must stay valid as long as the model can call it.
void StoreModel::AddRewardCallback(eProductType type, RewardCallback callback, bool onSuccess) {
  (onSuccess ? _onGetIPAReward : _onIPARewardFailed)[static_cast<int>(type)].push_back(std::move(callback));
}

void StoreModel::InvokeIPARewardCallback(bool success, int productType, const RowPtr<GameConfig::Shop>& shopConfig,
                                         const std::string& transactionID) {
  // Counted before the lookup, so a success counts even when its product type has no callback.
  if (success) Preferences::SetInt(kRfmWeightKey, Preferences::GetInt(kRfmWeightKey, 0) + 1);
  auto& registry = success ? _onGetIPAReward : _onIPARewardFailed;
  const auto found = registry.find(productType);
  if (found == registry.end()) return;
  // Iterates over a copy because a callback may add another for the same type, which could
  // reallocate the vector under the loop. The new one runs from the next call on.
  const auto callbacks = found->second;
  for (const auto& callback : callbacks) {
    // One callback's std::exception must not keep the others from running. Anything thrown that is
    // not derived from it still reaches the caller.
    try {
      callback(shopConfig, transactionID);
    } catch (const std::exception& error) {
      Log::Error("Reward callback failed: {}", error.what());
    }
  }
}

// No store, a store that has not started and one with an empty list all read "Products = Null".
std::string StoreModel::DescribeStore() const {
  const IAPManager* store = IAPManager::Current();
  const size_t products = store ? store->GetAllProductInfo().size() : 0;
  std::string text = fmt::format("IsInitialized = {0}", store && store->IsInitialized());
  text += products ? fmt::format("\nProducts = {0}", products) : "\nProducts = Null";
  Log::Info("{}", text);
  return text;
}

}  // namespace velmora

#pragma once

#include <optional>
#include <string>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "framework/core/manager.h"
#include "platform/store/store_service.h"
#include "proto/bi.enums.h"

namespace velmora {

// What analytics is told of a purchase.
struct IAPBIPara {
  CommonMonetizationAdEventPlacement placement{};
  std::string data1 = {};
  std::string data2 = {};
  std::string data3 = {};
  std::string productId = {};
  std::string transactionId = {};
};

// Sells the rows of the shop table, for the shop window and for every feature, and pays them out.
//
// A paid row is announced on the global bus by IAPGetPaidEvent, and then by OnIAPItemPaid with the row, nothing, and
// the node that it was bought from. What their listeners grant is saved together with the payment. A failure is
// announced by OnIAPItemPaidFailed.
class ShopModel : public Manager<ShopModel> {
 public:
  using Row = RowPtr<TableShop>;

  // Hands the store the products of the shop table.
  static void InitStore();

  // Without `iAPBIPara` those of the last purchase stay.
  void Purchase(int purchaseId, std::optional<IAPBIPara> iAPBIPara = {}, Node* buyTrans = nullptr);
  void RestorePurchase();
  bool IsPaying() const { return _isPaying; }

  void OnPurchased(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason);
  // For what was paid earlier and is delivered only now.
  void OnPurchased_BuDan(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason);
  void GetIPAReward(const Row& shopConfig, const std::string& transactionID);
  void GetIPAReward_Rc(const Row& shopConfig, const std::string& transactionID, bool buDan);
  static void OnIapSucceedSendBI(const TableShop& tableShop);

  static const std::string& GetProductId(const TableShop& shopConfig) { return shopConfig.product_id; }
  ProductPtr GetProductInfo(int shopItemId) const;
  // The store's own text, or else the table's price in dollars.
  std::string GetPrice(int shopId) const;
  // "30%"
  std::string GetDiscount(int shopId) const;
  // US cents.
  int GetAvgPrice() const;

  // A few offers a little dearer than the last purchase.
  Rows<TableShop> GetFirstPageShopList() const;
  Rows<TableShop> GetSecondPageShopList() const;
  Rows<TableShop> GetTMShopList() const;
  Rows<TableShop> GetContinueShopList() const;
  Rows<TableShop> GetEnergyBundleShopList() const;
  // The bundle that fits the player's spending. Like the next three, it may be null.
  Row GetSpecialBundleItem() const;
  Row GetLimitBundleItem() const;
  Row GetBattlePassShopInfo() const;
  Row GetBattleCatPassShopInfo() const;

 private:
  void Settle(bool success, const std::string& productId, ProductPtr product, PurchaseFailureReason reason,
              bool isLate);
  void AnnouncePaid(const Row& row);
  void Report(CommonMonetizationIAPEventType type, const std::string& productId,
              CommonMonetizationIAPEventFailedReason reason = {}) const;
  void PutPassesFirst(Rows<TableShop>& page) const;

  bool _isPaying = false;
  Ref<Node> _currentBuyObj;
  IAPBIPara _biPara;
};

}  // namespace velmora

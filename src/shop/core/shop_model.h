#pragma once

#include <optional>
#include <string>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "framework/core/manager.h"
#include "shop/core/shop_core.h"

namespace velmora {

// Sells the rows of the shop table, for the shop window and for every feature, and pays them out. Its paid events
// are OnIAPItemPaid and OnIAPItemPaidFailed.
class ShopModel : public Manager<ShopModel>, public ShopCore {
 public:
  ShopModel();

  // Hands the store the products of the shop table.
  static void InitStore();

  void GetIPAReward(const Row& shopConfig, const std::string& transactionID, Delivery delivery = Delivery::OnTime);
  void GetIPARewardRc(const Row& shopConfig, const std::string& transactionID, Delivery delivery);
  static void OnIapSucceedSendBI(const TableShop& tableShop);

  static const std::string& GetProductId(const TableShop& shopConfig) { return shopConfig.product_id; }

  // A few offers a little dearer than the last purchase.
  Rows<TableShop> GetFirstPageShopList() const;
  Rows<TableShop> GetSecondPageShopList() const;
  Rows<TableShop> GetTMShopList() const;
  Rows<TableShop> GetContinueShopList() const;
  Rows<TableShop> GetEnergyBundleShopList() const;
  // Like GetSpecialBundleItem, these may be null.
  Row GetLimitBundleItem() const;
  Row GetBattlePassShopInfo() const;
  Row GetBattleCatPassShopInfo() const;

 private:
  Component& Host() override { return *this; }
  void Grant(const Row& row, const std::string& transactionId, Delivery delivery) override;
  bool HandOnLate(const Row& row, Delivery delivery, bool success, const std::string& productId, ProductPtr product,
                  PurchaseFailureReason reason) override;
  void PutPassesFirst(Rows<TableShop>& page) const;
};

}  // namespace velmora

/*
 * Binds the shared purchase flow to the main shop table. The traits tell ShopCore where to find
 * rows, bands and the record, InitStore hands the table's products to the store, and the two
 * overrides decide who settles a late delivery and which payout a row gets.
 */
#include "shop/core/shop_model.h"

#include "app/modes.h"
#include "configs/global_config_manager.h"
#include "framework/events/event_enum.h"
#include "shop/core/shop_rows.h"
#include "shop/iap/iap_manager.h"

namespace velmora {
namespace {

const GlobalConfigManager& Tables() { return GlobalConfigManager::Instance(); }

// ShopCore keeps only a reference to these traits, so they must outlive the model. The last two
// lambdas spell out their return types because a deduced one would be a value, not a reference.
const ShopTraits kMainShop{
    .paidEvent = EventEnum::OnIAPItemPaid,
    .failedEvent = EventEnum::OnIAPItemPaidFailed,
    .rows = [] { return Tables().GetTableShop(); },
    .byId = [](int id) { return Tables().GetTableShopByID(id); },
    .byProductId = [](std::string_view id) { return Tables().GetTableShopByPruchaseId(id); },
    .iapLevels = []() -> const Rows<TableIAPLevel>& { return Tables().GetTableIapLevels(); },
    .record = []() -> StorageShop& { return ShopRows::Record(); },
};

}  // namespace

ShopModel::ShopModel() : ShopCore(kMainShop) {}

void ShopModel::InitStore() {
  IAPManager::Ids consumables, nonconsumables, subscriptions;
  for (const Row& row : Tables().GetTableShop()) {
    switch (row->purchaseType) {
      case ShopPurchaseType::kConsumable: consumables.push_back(row->product_id); break;
      case ShopPurchaseType::kNonConsumable: nonconsumables.push_back(row->product_id); break;
      // Any purchase type other than the two above is registered as a subscription.
      default: subscriptions.push_back(row->product_id);
    }
  }
  if (IAPManager* store = IAPManager::Current()) store->Init(consumables, nonconsumables, subscriptions);
}

// A main-table row of a screw product is delivered late, or again, by the screw store.
bool ShopModel::HandOnLate(const Row& row, Delivery delivery, bool success, const std::string& productId,
                           ProductPtr product, PurchaseFailureReason reason) {
  // False lets Settle carry on with the row itself. True ends Settle at once, so granting,
  // reporting and announcing are then left to the screw mode.
  if (row->productType != ShopProductType::kScrew) return false;
  ModePort& screw = ModeOf(GameMode::Screw);
  if (GivenAgain(delivery)) {
    screw.OnDeliveredAgain(success, productId, std::move(product), reason);
  } else {
    screw.OnPurchasedLate(success, productId, std::move(product), reason);
  }
  return true;
}

void ShopModel::Grant(const Row& row, const std::string& transactionId, Delivery delivery) {
  // Compares by order, so a product type numbered from kFirstTripleMatch upward takes the second
  // payout.
  if (row->productType >= ShopProductType::kFirstTripleMatch) return GetIPARewardRc(row, transactionId, delivery);
  GetIPAReward(row, transactionId, delivery);
}

}  // namespace velmora

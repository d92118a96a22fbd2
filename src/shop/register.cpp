/*
 * Connects the shop to the rest of the game. Small adapters implement the ports through which
 * levels, lobby and payout reach the shop's models, and RegisterShop installs them together with
 * the windows, the store catalogue and the checks made on the way home. The adapters hold no
 * state; they fetch the managers at each call. When a row has been sold, the payout adapter moves
 * the matching offer on and deals with the window that sold it.
 */
#include "shop/register.h"

#include "app/home_popups.h"
#include "app/hubs.h"
#include "configs/global_config_manager.h"
#include "game/tile/progress/ports.h"
#include "home/lobby/ports.h"
#include "platform/store/desktop_store.h"
#include "sdk/plugins/sdk.h"
#include "shop/core/bundle_store_config.h"
#include "shop/core/pending_payments.h"
#include "shop/core/ports.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/iap/iap_manager.h"
#include "shop/offers/offer_windows.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/piggy_bank_windows.h"
#include "shop/offers/push_pack_manager.h"
#include "shop/offers/start_pack_model.h"
#include "shop/window/shop_cells.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "shop/window/ui_shop_main_controller.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// A product id without a row gives no listing. An empty text key stays empty instead of being
// looked up. Rounding to whole cents turns a stored 4.9899998 into 4.99.
std::optional<DesktopStore::Listing> ListingFromShopTable(const std::string& productId) {
  const auto row = GlobalConfigManager::Instance().GetTableShopByPruchaseId(productId);
  if (!row) return std::nullopt;
  const auto text = [&](const std::string& key) { return key.empty() ? key : Localized(key); };
  // The table's float is only near the price.
  const double dollars = std::round(row->price * 100.0) / 100;
  return DesktopStore::Listing{text(row->name), text(row->description), dollars};
}

struct StorePurchases : PurchasesPort {
  std::shared_ptr<IAPManager> Start() override { return IAPManager::Create(); }
  bool IsPaying() const override { return ShopModel::Instance().IsPaying(); }
};

struct PiggyBankOfLevels : PiggyBankLevelsPort {
  void LevelWon() override { PiggyBankModel::Instance().AwardPigBank(); }
};

struct LobbyShop : LobbyShopPort {
  void OpenShop(bool withBackground, std::string_view source) override {
    UIShopMainController::OpenShopUI(withBackground, std::string(source));
  }
  void UpdatePiggyBank() override { PiggyBankModel::Instance().UpdatePiggyBank(); }
  bool IsPiggyBankOpen() override { return PiggyBankModel::Instance().IsPiggyBankOpen(); }
  bool IsPiggyBankAlwaysOpen() const override { return PiggyBankModel::Instance().IsAlwaysOpen(); }
  int PiggyBankCoins() const override { return PiggyBankModel::Instance().GetPrevValue(); }
  std::string PiggyBankTimeLeft() const override { return PiggyBankModel::Instance().GetCurPiggyLeftTime(); }
  // Even this query can write: StartPackCfg turns a saved level of 0 into 1.
  std::optional<int> StartPackDiscount() override {
    const auto pack = StartPackModel::Instance().StartPackCfg();
    return pack ? std::optional(pack->discount) : std::nullopt;
  }
};

// The payout of a row reaches the offers and the windows that stand on the shop's model.
struct PayoutOfOffers : ShopPayoutPort {
  // The checks do not exclude each other, so a row that belongs to two groups retires both offers.
  // Each offer moves on whether or not its window is still open, because a payment may be
  // delivered after the window has gone.
  void RetireOffer(const TableShop& row) override {
    UIManager& windows = UIManager::Instance();
    PushPackManager& packs = PushPackManager::Instance();
    if (ShopIds::Has(ShopIds::kEnergyPacks, row.id)) {
      packs.BuyBundleSuccess(PushPackType::EnergyPack);
      // May be null. An open energy window is told of the purchase rather than closed from here.
      const auto window = windows.GetOpenedWindowByPath<UIBuyEnergyController>(UINameConst::UIBuyEnergy);
      if (window) window->AdBuyBundleSuccess();
    }
    if (ShopIds::Has(ShopIds::kNewcomerPacks, row.id)) {
      packs.BuyBundleSuccess(PushPackType::NewerPack);
      windows.CloseWindow(UINameConst::UIPopupNoviceGift);
    }
    if (row.productType == ShopProductType::kFirstPayPack) {
      packs.BuyBundleSuccess(PushPackType::FirstPayPack);
      firstPayPackShop->CloseWindow();
    }
    // Both conditions are needed: a listed id with another product type leaves the revive pack's
    // rotation where it is.
    if (row.productType == ShopProductType::kBundle && ShopIds::Has(ShopIds::kReviveBundles, row.id)) {
      packs.BuyBundleSuccess(PushPackType::RevivePack);
      reviveShop->PackBought();
    }
  }

  // Marks the pack as bought before looking for its row, so the offer closes even if no row is
  // found and the payout is empty. The row is sought by the id that was sold, since the pack level
  // may have changed between payment and delivery.
  ResList TakeStartPack(const TableShop& row) override {
    StartPackModel& model = StartPackModel::Instance();
    model.StartPackData().SetIsFinish(true);
    const auto pack = model.PackSoldAs(row.id);
    return pack ? ResData::FromColumns(pack->bundleItemList, pack->bundleItemCountList) : ResList();
  }

  void AddIapPiggyReward() override { PiggyBankModel::Instance().AddIapPiggyReward(); }
};

}  // namespace

void RegisterShop() {
  shopPayout.Emplace<PayoutOfOffers>();
  piggyBankLevels.Emplace<PiggyBankOfLevels>();
  purchases.Emplace<StorePurchases>();
  lobbyShop.Emplace<LobbyShop>();
  RegisterComponents<UIShopMainController, UIPopupNoviceGiftController, UISkipAdsController,
                     UIPopupNoMoneyController>();
  RegisterComponents<UIPopupPigBankController, PiggyBankRewardController, UIPopupNoPigCoinController>();
  RegisterComponents<UIGameMainPigBank, UIBundleContinueItem, UIBuyEnergyController>();
  RegisterConfigModule<BundleStoreConfigManager>();

  // Only the function's address is stored; the shop table is read when a listing is asked for.
  DesktopStore::catalogue = &ListingFromShopTable;
  // Registered as a step of config loading and not called here, because InitStore builds its
  // product lists from the shop table.
  loadConfigSteps.Fill("IAP", &ShopModel::InitStore);
  ListenForPendingPayments();

  // These checks are handed over, not run. An offer that should appear on the way home needs its
  // own entry here besides its registered window.
  backHomePopups.Fill("SkipAdsCanShowUI", &UISkipAdsController::CanShowUI);
  backHomePopups.Fill("NoviceGiftCanShowUI", &UIPopupNoviceGiftController::CanShowUI);
  backHomePopups.Fill("PigBankCanShowUI", &UIPopupPigBankController::CanShowUI);
  // The lambda fetches the bank's model when it is called, so registering does not touch it.
  backHomeCollections.Fill("FlyPigBankCollect", [] { return PiggyBankModel::Instance().FlyPigBankCollect(); });
}

}  // namespace velmora

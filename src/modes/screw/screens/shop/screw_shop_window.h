#pragma once

#include <string_view>
#include <vector>

#include "shop/window/shop_cells.h"
#include "shop/window/ui_shop_main_controller.h"

namespace velmora::ScrewScripts {

// The screw shop window: the main shop window on the screw store, pages and cells.
class UIShopMainController : public velmora::UIShopMainController {
 public:
  static const ShopWindowTraits kTraits;

  UIShopMainController() : velmora::UIShopMainController(kTraits) {}

  // `type` tells analytics what led here: "lobby" or "energy".
  static void OpenShopUI(bool isShowBg, const std::string& type);

 private:
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void AddCell(const RowPtr<velmora::TableShop>& row) override;
};

// One cell for every remove-ads row of the page: the plain removal on its left, the one with a bundle on its right.
// It shows only until ads are removed.
class UINoAdsItem : public ShopCell {
 public:
  void AddCfg(RowPtr<velmora::TableShop> row, const ShopWindowTraits& traits);

 private:
  void Awake() override;
  void Fill() override {}
  void Buy(int shopId);
  void Refresh();

  std::vector<RowPtr<velmora::TableShop>> rows;
};

// The gold pass's cell in the screw store: its price, and the way to the pass's purchase window. It hides once the
// gold pass is bought.
inline Port<PassShopPort> screwPassShop{"ScrewPassShop"};
// What the screw pass raises when its gold pass is bought, and when the purchase fails.
inline constexpr std::string_view kGoldPassBoughtEvent = "ActivityBuyGoldenPassSuccess";
inline constexpr std::string_view kGoldPassBuyFailedEvent = "SMActivityBuyGoldenPassFail";
class UIActivityBattlePassShopItem : public ShopPassCell {
 public:
  static constexpr auto kPath = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIShopGoldPass";
  UIActivityBattlePassShopItem() : ShopPassCell(screwPassShop, kGoldPassBoughtEvent, kGoldPassBuyFailedEvent) {}
};

}  // namespace velmora::ScrewScripts

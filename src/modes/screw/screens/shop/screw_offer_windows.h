#pragma once

#include <optional>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "shop/offers/offer_windows.h"

namespace velmora::ScrewScripts {

// Offers the pack at the player's place in the newcomer chain to a player who has paid before.
class UIIceBreakingPackController : public UIWindowController {
 public:
  struct ViewData {
    int packId = 0;
  };

  // For the screw home's queue. A true answer counts a show, and may turn the chain to its next pack.
  static bool CanShow();
  static std::optional<Args> GetNewViewData();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void AddItem(const ResData& item, int index);
  void OnBuyClick();

  ViewData viewData;
  RowPtr<TablePack> packCfg;
  RowPtr<velmora::TableShop> shopCfg;
};

// The screw keys are short: offers a screw level for one energy.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupNoMoneyController : public velmora::UIPopupNoMoneyController {
 public:
  static const NoMoneyTraits kTraits;

  UIPopupNoMoneyController() : velmora::UIPopupNoMoneyController(kTraits) {}

  static void ShowUI();
};

// Sells the screw remove-ads row, once a run, after an interstitial.
class UISkipAdsController : public velmora::UISkipAdsController {
 public:
  static const SkipAdsTraits kTraits;
  static constexpr int curRemoveAdShopID = 803;

  UISkipAdsController() : velmora::UISkipAdsController(kTraits) {}

  static bool CanShowUI();
  static Args GetOpenParams();
};

}  // namespace velmora::ScrewScripts

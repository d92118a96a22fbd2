#pragma once

#include <optional>
#include <string>

#include "engine/tweens/tween.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/utils/client_utils.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// Introduces a booster on the level at which it unlocks, hands out its first amount once per player and flies its
// picture onto its button.
class UIPopItemUnlockController : public UIWindowController {
 public:
  struct ViewData {
    int unlockItemId = 0;
  };

  // The booster whose gift the level hands out: the first row that unlocks there and has not been given.
  static std::optional<int> BoosterToIntroduce(int levelId);
  // What it shows of the booster as it opens, on the window or on a stand-in of it.
  static void Dress(Node& window, const TableItemConfig* item);

  void OnConfirmBtn() { PlayItemFlyAni(); }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void PlayItemFlyAni();
  void HandleCloseView();

  ViewData viewData;
  RowPtr<TableItemConfig> itemCfg;
  float itemFlyDelayTime = 0.3f;
  Tween itemFlyPosTW;
  Tween itemFlyScaleTW;
  bool closing = false;
};

// Sells a pack of a booster for screw coins while the level waits, or offers a video.
class UIPopItempurchasesController : public UIWindowController {
 public:
  using ViewData = ItemPurchaseView;

  static std::string CoinPlacement(int itemType);
  static std::string BoosterPlacement(int itemType);

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void RefreshWatchView();
  void OnCloseBtn();
  void OnBuyBtn();
  void OnBtnWatchAd();
  void OnVideoRewardClosed();

  ViewData viewData;
  RowPtr<TableItemConfig> itemCfg;
  bool isCloseIng = false;
  std::string adConstDefine;
  bool isCoinAd = false;
};

}  // namespace velmora::ScrewScripts

#pragma once

#include "configs/rows/global_rows.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Sells the current start pack. The shop model closes it when that has been paid.
class UIPopupNoviceGiftController : public UIWindowController {
 public:
  static bool CanShowUI();

 private:
  void PrivateAwake() override;
  void InitUI();
  void OnPurchaseClick();

  RowPtr<TablePack> _pack;
};

// Sells the end of forced ads.
class UISkipAdsController : public UIWindowController {
 public:
  // On the way home, to a player who has sat through an interstitial in this run.
  static bool CanShowUI();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void ShowPurchaseState();
  void OnIAPItemPaid();

  // The configured limit applies once a window has been made.
  static inline int _limitPerDay = 1;
  int _curRemoveAdShopID = 99;
};

// Says that the room's keys are short, and offers a level to earn more.
class UIPopupNoMoneyController : public UIWindowController {
 public:
  static void ShowUI();

 private:
  void PrivateAwake() override;
};

}  // namespace velmora

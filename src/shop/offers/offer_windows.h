#pragma once

#include <array>
#include <string_view>

#include "configs/rows/global_rows.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class ShopCore;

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

// What one mode's remove-ads offer differs in.
struct SkipAdsTraits {
  std::array<std::string_view, 2> closeButtons;  // the second may be empty
  std::string_view hideState;
  std::string_view paidEvent;
  ShopCore& (*store)();
  // The row sold, once the window has been made.
  int (*configuredShopId)();
  // Extra texts and groups at each opening; may be null.
  void (*onOpened)(UIWindowController& window, int shopId);
  // After a purchase, before the window hides; may be null.
  void (*afterPaid)();
};

// Sells the end of forced ads.
class UISkipAdsController : public UIWindowController {
 public:
  static const SkipAdsTraits kTraits;

  explicit UISkipAdsController(const SkipAdsTraits& traits = kTraits) : _traits(traits) {}

  // On the way home, to a player who has sat through an interstitial in this run.
  static bool CanShowUI();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void ShowPurchaseState();
  void OnIAPItemPaid();
  void Hide();

  const SkipAdsTraits& _traits;
  // The configured limit applies once a window has been made.
  static inline int _limitPerDay = 1;
  int _curRemoveAdShopID = 99;
};

// What one mode's no-money popup differs in: its close button, and how it starts a level.
struct NoMoneyTraits {
  std::string_view closeButton;
  void (*start)(UIWindowController& window);
};

// Says that the room's keys are short, and offers a level to earn more.
class UIPopupNoMoneyController : public UIWindowController {
 public:
  static const NoMoneyTraits kTraits;

  explicit UIPopupNoMoneyController(const NoMoneyTraits& traits = kTraits) : _traits(traits) {}

  static void ShowUI();

 private:
  void PrivateAwake() override;

  const NoMoneyTraits& _traits;
};

}  // namespace velmora

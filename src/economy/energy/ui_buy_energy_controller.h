#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

// Sells a refill of lives for coins, offers lives for an ad, and shows the shop's energy pack.
class UIBuyEnergyController : public UIWindowController {
 public:
  // `onClose` is called when the window closes or, if it gave lives, once those have been claimed.
  static Ref<UIBuyEnergyController> Open(Action<> onClose = {});

  // The pack has been bought and credited.
  void AdBuyBundleSuccess() { Leave(); }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void ShowPack();
  void RefreshOffers();
  void RefreshTimer();
  void OnBuyClick();
  void Buy();
  void OnAdClick();
  void GiveAdReward();
  // Plays the closing animation, does the last thing, and closes.
  void Leave(Action<> lastly = {});

  Action<> _onClose;
  bool _closing = false;
};

}  // namespace velmora

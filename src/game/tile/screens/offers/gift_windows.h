#pragma once

#include "game/tile/screens/base/level_popup.h"

namespace velmora {

// The level's gift: the prop that the next prop video gives, for watching it.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPromptController : public LevelPopup {
 public:
  static constexpr auto kPath = "UIGame/UIPrompt";

  int _rewardBoostCount = 0;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnBtnWatch();
};

// A chest that opens by itself. Its layout calls both methods.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIGameGetGiftController : public UIWindow {
 public:
  static constexpr auto kPath = "UIGame/UIGameGetGift";

  METHODS(UIGameGetGiftController, OnChestOpened, OnBtnClaim);

  void OnChestOpened() { Child("Root/ClaimButton")->SetActive(true); }
  void OnBtnClaim();

 protected:
  void PrivateAwake() override {}
};

}  // namespace velmora

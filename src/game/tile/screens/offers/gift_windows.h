#pragma once

#include "game/tile/screens/level_popup.h"

namespace velmora {

// Shows what the level's gift holds. Every button only closes it.
class UIPromptController : public LevelPopup {
 public:
  static constexpr auto kPath = "UIGame/UIPrompt";

  int m_rewardBoostCount = 0;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// A chest that opens by itself. Its layout calls both methods.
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

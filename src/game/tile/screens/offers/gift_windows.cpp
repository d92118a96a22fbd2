#include "game/tile/screens/offers/gift_windows.h"

namespace velmora {

void UIPromptController::PrivateAwake() {
  for (const auto button : {"Root/ButtonClose", "Root/WatchVideo/ButtonPlay", "Root/SkipADSButton"}) {
    OnClick(button, [this] { Close(); });
  }
}

void UIPromptController::OnOpenWindow(const Args&) {
  SetText("Root/UIFrame/TextCountProps", fmt::format("x{}", m_rewardBoostCount));
  Get<Animator>()->Play(UIAnimationConst::Appear);
}

void UIGameGetGiftController::OnBtnClaim() {
  PlayClickSound();
  CloseWithAnimator();
}

}  // namespace velmora

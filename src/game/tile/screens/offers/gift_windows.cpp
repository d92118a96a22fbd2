/*
 * Fills a popup that offers a video's bonus and pays it out once the video has been watched, and
 * closes the chest window on its claim button. The amount is read on opening and decides both the
 * label and whether the watch button shows. The payout goes through GrantVideoBonus, which asks
 * for the bonus afresh.
 */
#include "game/tile/screens/offers/gift_windows.h"

#include "configs/ad_const_define.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/offers/prop_offers.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"

namespace velmora {

namespace {

constexpr auto kWatchButton = "Root/WatchVideo/ButtonPlay";

}  // namespace

void UIPromptController::PrivateAwake() {
  for (const auto button : {"Root/ButtonClose", "Root/SkipADSButton"}) OnClick(button, [this] { Close(); });
  OnClick(kWatchButton, Bind(this, &UIPromptController::OnBtnWatch));
}

void UIPromptController::OnOpenWindow(const Args&) {
  const ResList bonus = AdConfigHandle::Instance().GetBonus(ADConstDefine::RV_Prop);
  // An empty bonus counts as 0, which hides the watch button, writes x0 and leaves the icon as it
  // was.
  _rewardBoostCount = bonus.empty() ? 0 : bonus.front().count;
  if (!bonus.empty()) {
    Child<Image>("Root/UIFrame/UIProps")->SetSprite(UserData::GetResourceIcon(bonus.front().id, ResourceSubType::Big));
  }
  // With no video to play there is no gift to offer.
  Child(kWatchButton)->SetActive(_rewardBoostCount > 0 && LevelScreens::CanPlayVideo(ADConstDefine::RV_Prop));
  SetText("Root/UIFrame/TextCountProps", fmt::format("x{}", _rewardBoostCount));
  Get<Animator>()->Play(UIAnimationConst::Appear);
}

void UIPromptController::OnBtnWatch() {
  if (IsClosing() || !LevelScreens::CanPlayVideo(ADConstDefine::RV_Prop)) return;
  // Holds a Ref instead of this, because the window may be gone when the answer comes; the bonus
  // is granted either way.
  const auto answer = [window = Ref(this)](bool watched) {
    if (!watched) return;
    GrantVideoBonus(ADConstDefine::RV_Prop);
    if (window) window->Close();
  };
  AdSubSystem::Instance().PlayRV(ADConstDefine::RV_Prop, answer, true);
}

void UIGameGetGiftController::OnBtnClaim() {
  PlayClickSound();
  CloseWithAnimator();
}

}  // namespace velmora

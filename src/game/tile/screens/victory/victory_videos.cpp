/*
 * Offers reward videos on the victory window and pays what they grant. The click handlers hand
 * their placement, grants and closing animation to Watch, which plays the video, credits the
 * grants, saves them and only then lets the window show the result. The new amounts are written by
 * the OnEvent methods, which the layout's clips call, so payment does not depend on the animation.
 */
#include "configs/ad_const_define.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/victory/reward_row.h"
#include "game/tile/screens/victory/victory_window.h"
#include "network/kept_claims.h"
#include "sdk/ads/ad_sub_system.h"

namespace velmora {

using namespace LevelScreens;
using namespace ADConstDefine;

namespace {

constexpr int kRvRatio = 2;

}  // namespace

// Tells whether the video for coins and keys together is offered. It takes the place of the key
// button, which callers bring up only when this returns false.
bool UIGameVictoryController::CheckShowRvCoinFitmentButton() {
  if (!CanPlayVideo(RV_GameWinMoreCoinAndGem)) return false;
  _bothVideoButton->SetActive(true);
  _keyVideoButton->SetActive(false);
  return true;
}

void UIGameVictoryController::Watch(std::string_view placement, std::vector<Grant> grants, Action<> show) {
  if (IsClosing() || !CanPlayVideo(placement)) return;

  _canBackHome = false;
  // The grants travel with the callback and the window is held as a Ref, so a watched video pays
  // out even if the window has gone meanwhile.
  PlayVideo(placement, [window = Ref(this), grants = std::move(grants), show = std::move(show)](bool watched) {
    if (window) window->_canBackHome = true;
    if (!watched) return;
    // From now on the way out is free of interstitials: OnBtnNext skips its own, and BackHome
    // passes an empty placement.
    Level().HasWatchRv = true;
    for (const Grant& grant : grants) {
      UserData::Instance().AddRes(grant.resourceId, grant.amount,
                                  ReasonInLevel(ItemChangeReason::Ads, grant.placement));
      LevelDataHelper::NoteWinnings(grant.resourceId, grant.amount);
    }
    // The win was kept as it came: the doubled amounts are kept before they are shown.
    KeptClaims::SaveWithProfile();
    // The show callbacks may use the window through a bare this, so they run only while it exists
    // and is not closing.
    if (window && !window->IsClosing()) show();
  });
}

void UIGameVictoryController::ShowDoubling(std::string_view state, const std::vector<Ref<Node>>& spentButtons) {
  Get<Animator>()->Play(state);
  for (const auto& button : spentButtons) button->SetActive(false);
}

void UIGameVictoryController::OnBtnWatchFitMent() {
  // The grant is one more share of the keys, on top of the win: 12 keys earn 12 more and are shown
  // as 24. Buttons on both pages lead here, so both are hidden.
  Watch(RV_GameWinMoreGem, {{LevelDataHelper::GetCurRoomKey(), _keyCount, RV_GameWinMoreGem}},
        [this] { ShowDoubling("double_coin_02", {_keyVideoButton, _firstKeyVideoButton}); });
}

void UIGameVictoryController::OnClickBtnRvCoinFitment() {
  const Grant coins{ToInt(ResourceId::Coin), _coinCount, RV_GameWinMoreCoin};
  const Grant keys{LevelDataHelper::GetCurRoomKey(), _keyCount, RV_GameWinMoreCoinAndGem};
  Watch(RV_GameWinMoreCoinAndGem, {coins, keys}, [this] {
    // Set before the animation starts, because OnEventGemDouble reads it to decide whether the
    // coins are doubled as well.
    _isRvCoinAndFitment = true;
    ShowDoubling("double_coin_0102", {_bothVideoButton});
  });
}

void UIGameVictoryController::OnRvWatchCollect() {
  Watch(RV_GameWinMoreCollect, {{LevelDataHelper::GetCurRoomKey(), _rvToken, RV_GameWinMoreCollect}},
        [this] { ShowDoubling("double_coin_03", {_collectVideoButton}); });
}

void UIGameVictoryController::OnBtnWatch() {
  Watch(RV_GameWinMoreCoin, {{ToInt(ResourceId::Coin), _coinCount, RV_GameWinMoreCoin}},
        [this] { ShowDoubling("double_R", {_keyVideoButton}); });
}

void UIGameVictoryController::OnOpenChallengeBox() {
  // No grants are passed, as the reward comes from the box itself, which OnOpenRewardBegin opens
  // on this event.
  Watch(RV_CalendarGetBoxReward, {}, [] {
    UiEvents().DispatchEvent(Game::M3GameEvent::M3_VICTORY_OPENREWARD_BEGIN, {.String = RV_CalendarGetBoxReward});
  });
}

void UIGameVictoryController::OnEventDouble() {
  if (AdSubSystem::Instance().IsRVPlacementEnable(RV_GameWinMoreCoin)) ShowAmount(*_coinItem, _coinCount * kRvRatio);
}

void UIGameVictoryController::OnEventGemDouble() {
  if (IsCollectRoomLevel() || Level().IsCollectReward) return OnEventCollectDouble();

  if (_isRvCoinAndFitment) {
    ShowAmount(*_coinItem, _coinCount * kRvRatio);
    ShowAmount(*_keyItem, _keyCount * kRvRatio);
  } else if (AdSubSystem::Instance().IsRVPlacementEnable(RV_GameWinMoreGem)) {
    ShowAmount(*_firstKeyItem, _keyCount * kRvRatio);
    ShowAmount(*_keyItem, _keyCount * kRvRatio);
  }
}

// Adds the video's fixed number instead of doubling: 12 keys and a token count of 100 show 112.
void UIGameVictoryController::OnEventCollectDouble() { ShowAmount(*_firstKeyItem, _keyCount + _rvToken); }

}  // namespace velmora

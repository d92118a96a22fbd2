/*
 * Runs the victory window from its opening to the way out. OnOpenWindow picks the page, has the
 * rewards and chests prepared, and starts either the first page's animation or the
 * ShowNormalReward routine, which plays bars, chests, streak and buttons in turn. The exits share
 * DisableAllButton and then close the window, with the follow-up logic run from the closing
 * callback. Flags keep presses from acting during the bars' animation, a video or the wait for an
 * interstitial.
 */
#include "game/tile/screens/victory/victory_window.h"

#include "configs/ad_const_define.h"
#include "engine/canvas/button.h"
#include "framework/utils/common_utils.h"
#include "framework/utils/time_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/base/target_counter.h"
#include "game/tile/screens/offers/prop_offers.h"
#include "game/tile/screens/victory/victory_chests.h"
#include "liveops/core/activities/activity_helper.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace LevelScreens;

namespace {

// The activities put their parts into the window this long after it starts to appear.
constexpr float kActivitiesDelay = 0.2f;
// The longest that the next level waits for its interstitial, in milliseconds.
constexpr int64_t kAdDelayTime = 2000;

// Every few levels the only way on is through the home.
bool OffersNextLevel() {
  const auto config = AdConfigHandle::Instance().GetCommon();
  const int unlock = config ? config->LevelCcontinueUnlock : M3Const::kLevelContinueUnlock;
  const int stretch = config ? config->LevelContinueMax : M3Const::kLevelContinueMax;
  // With a stretch of 5, the 10th passed level gives 0 and hides the next button, while the 11th
  // gives 1. A stretch of 0 would divide by zero, so the plain count is used, and no later level
  // is then forced home.
  const int intoStretch = stretch == 0 ? PassedLevelCount() : PassedLevelCount() % stretch;

  const LevelGroupSystem& track = LevelGroupSystem::Instance();
  return intoStretch != 0 && track.ArriveLevel(unlock) && Level().IsLevelEnum(LevelEnum::Normal) &&
         !Level().IsCollectReward && !track.IsReachLevelMax();
}

bool IsShowNextLevelInter() {
  constexpr int kFewestPassed = 2;

  const auto config = AdConfigHandle::Instance().GetCommon();
  // A configured 0 falls back to the constant too, since the count is divided by this below. With
  // a spacing of 3 the ad is due after levels 3, 6 and 9; with 1 it still waits for the second.
  const int spacing =
      config && config->LevelContinueInterMax != 0 ? config->LevelContinueInterMax : M3Const::kLevelContinueInterMax;
  return PassedLevelCount() >= kFewestPassed && PassedLevelCount() % spacing == 0;
}

}  // namespace

bool UIGameVictoryController::IsChallengeLevel() {
  return Level().IsLevelEnum(LevelEnum::Challenge) || Level().IsLevelEnum(LevelEnum::ChallengeNew);
}

bool UIGameVictoryController::IsCollectRoomLevel() { return Level().IsLevelEnum(LevelEnum::ActivityCollect); }

void UIGameVictoryController::PrivateAwake() {
  using Self = UIGameVictoryController;

  CloseWithOtherPopups();
  UiEvents().AddEvent(Game::M3GameEvent::M3_VICTORY_OPENREWARD_BEGIN, Bind(this, &Self::OnOpenRewardBegin));
  UiEvents().AddEvent(Game::M3GameEvent::M3_VICTORY_OPENREWARD_END, Bind(this, &Self::OnOpenRewardEnd));
  Queries().AddFilter<Ref<Node>>(Game::M3GameFilter::M3_GAME_VICTORY_UI, Bind(this, &Self::GetRoot));
  Queries().AddFilter<bool>(Game::M3GameFilter::IS_M3_GAME_VICTORY_LOCKED, Bind(this, &Self::IsLocked));

  // These buttons start hidden and come up only when a later step finds them due.
  const auto hiddenButton = [this](std::string_view path, void (Self::*onClick)()) {
    const auto node = OnClick(path, Bind(this, onClick))->GetNode();
    node->SetActive(false);
    return node;
  };

  _mainPage = Child("Root");
  _coinItem = Child("Root/MiddleGroup/RewardGroup/RewardItem1");
  _keyItem = Child("Root/MiddleGroup/RewardGroup/RewardItem2");
  _chests = _mainPage->GetOrAdd<VictoryChests>();
  _buttons = Child("Root/ButtonsGroup");
  _nextButton = OnClick("Root/ButtonsGroup/NextButton", Bind(this, &Self::OnBtnNext));
  _continueButton = hiddenButton("Root/ButtonsGroup/ContinueButton", &Self::OnBtnHome);
  _keyVideoButton = hiddenButton("Root/ButtonsGroup/fitmentButton", &Self::OnBtnWatchFitMent);
  _bothVideoButton = hiddenButton("Root/ButtonsGroup/CoinfitmentButton", &Self::OnClickBtnRvCoinFitment);

  _firstPage = Child("FirstGroup");
  _firstCoinItem = Child("FirstGroup/MiddleGroup/RewardGroup/RewardItem1");
  _firstKeyItem = Child("FirstGroup/MiddleGroup/RewardGroup/RewardItem2");
  OnClick("FirstGroup/ButtonsGroup/ContinueButton", Bind(this, &Self::PlayAppearAni));
  _firstKeyVideoButton = hiddenButton("FirstGroup/ButtonsGroup/fitmentButton", &Self::OnBtnWatchFitMent);
  _collectVideoButton = hiddenButton("FirstGroup/ButtonsGroup/CollectionButton", &Self::OnRvWatchCollect);
  _boxButton = hiddenButton("FirstGroup/ButtonsGroup/UIDailyBoxButton", &Self::OnOpenChallengeBox);
  InitCollect();
}

void UIGameVictoryController::OnOpenWindow(const Args&) {
  UIManager::Instance().CloseWindow(UIGameGetPropsController::kPath);
  Play(Sound::Victory);

  const bool startsOnFirstPage = Level().IsCollectReward || IsChallengeLevel();
  // A room level opens on the first page as well, but is left out of the flag, because it goes
  // through ShowNormalReward below rather than straight to FlyCollect.
  _firstPage->SetActive(startsOnFirstPage || IsCollectRoomLevel());
  _mainPage->SetActive(!_firstPage->ActiveSelf());
  Refresh();
  CreateReward();
  _chests->InitChest();
  UIRoot::Instance().RemoveTouchBlock();

  if (startsOnFirstPage) {
    PlayThen(kRewardAppear, Bind(this, &UIGameVictoryController::FlyCollect));
  } else {
    StartRoutine(ShowNormalReward());
    // The main page carries the level rush's track too, so that a normal win moves it. A collect-room level opens on
    // its keys' page, and its track comes up with the coins' page.
    if (_mainPage->ActiveSelf()) CallAfter(kActivitiesDelay, [this] { ActivityHelper::ShowGameVictoryUI(*this); });
  }
  OnCollectOpend();
}

void UIGameVictoryController::OnDestroy() {
  // A flight turns input off for the whole UI, so a window destroyed in the middle of one has to
  // turn it on again. At shutdown the root may already be gone.
  if (_isFlying && UIRoot::HasInstance()) UIRoot::Instance().SetEnableEventSystem(true);
}

void UIGameVictoryController::Refresh() {
  _nextButton->SetActive(OffersNextLevel());
  _nextButton->SetInteractable(_nextButton->OwnNode().ActiveSelf());
}

Routine UIGameVictoryController::ShowNormalReward() {
  co_await CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::Appear);
  FlyCollect();

  // Next, replay and home ignore presses from here until the bars have moved.
  _isPlayingAnimation = true;
  _buttons->SetActive(true);
  _buttons->Require<Animator>()->Play(_nextButton->OwnNode().ActiveSelf() ? "with_next" : "alone");
  co_await _chests->UpdateSlider();
  _isPlayingAnimation = false;

  co_await _chests->HandOutChests();
  // Comes last, because it waits by the number of chests that were opened and ends by showing the
  // continue button.
  co_await ShowStreakBallon(_chests->ChestsOpened());
}

Routine UIGameVictoryController::ShowStreakBallon(int chestsOpened) {
  constexpr float kStreakSeconds = 0.5f;
  constexpr float kSecondsPerChest = 1;

  if (CheckStreakBallon()) co_await Seconds(kStreakSeconds);
  // Two opened chests add 2 seconds, or 2.5 in all together with a streak.
  if (chestsOpened > 0) co_await Seconds(kSecondsPerChest * static_cast<float>(chestsOpened));
  co_await ShowNormalRewardButtons();
}

bool UIGameVictoryController::CheckStreakBallon() {
  // The first streak takes precedence: while it is active in the level, its answer stands and the
  // second is not asked.
  if (streakBallonScreens->IsActiveInLevel()) return streakBallonScreens->ShowGameVictoryUI(*this);
  return streakSeabedScreens->IsActiveInLevel() && streakSeabedScreens->ShowGameVictoryUI(*this);
}

Routine UIGameVictoryController::ShowNormalRewardButtons() {
  constexpr float kVideoHeadStart = 1.3f;

  if (!CheckShowRvCoinFitmentButton()) _keyVideoButton->SetActive(CanPlayVideo(ADConstDefine::RV_GameWinMoreGem));
  // A video button gets 1.3 seconds alone on the page before the continue button joins it. Without
  // one there is no wait.
  if (_bothVideoButton->ActiveSelf() || _keyVideoButton->ActiveSelf()) co_await Seconds(kVideoHeadStart);
  _continueButton->SetActive(true);
}

// The first page's button: from the keys to the coins, and from there home.
void UIGameVictoryController::PlayAppearAni() {
  const M3GameManager& board = M3GameManager::Instance();
  // With no keys or no coins there is no second reward to turn to, so this press already leaves.
  if (Level().IsCollectReward && (board.KeyCount < 1 || board.CoinCount < 1)) _isCanReturn = true;
  // The exchange makes the first press turn the page and the second go home. OnOpenRewardBegin
  // sets the flag early, so after a challenge's box the next press leaves.
  if (std::exchange(_isCanReturn, true)) return BackHome(kRewardDisappear);

  if (_targetCtr) _targetCtr->RestoreSortingOrder();
  _firstPage->Child("LevelRushPoint")->SetActive(true);
  CallAfter(kActivitiesDelay, [this] { LevelDataHelper::ShowGameVictoryUI(this); });
  OnCollectOpend1();
  PlayThen(kRewardDisappear, Bind(this, &UIGameVictoryController::OnOpenRewardEnd));
}

void UIGameVictoryController::OnBtnNext() {
  // A time that is set means the next level is already on its way, so a second press must not
  // start another ad.
  if (_isPlayingAnimation || _gotoNextLevelTime) return;
  _canBackHome = false;
  DisableAllButton();
  Level().HasWatchRv || !IsShowNextLevelInter() ? GotoNextLevel() : DoNextLevelAndroid();
}

// Waits for the interstitial without depending on its answer. The start time is noted, and Update
// moves on either when the ad reports back or once the 2000 milliseconds have run out.
void UIGameVictoryController::DoNextLevelAndroid() {
  const auto stopWaiting = Guard(this, [this] {
    _canBackHome = true;
    // Backdates the start by the whole wait, so that Update goes on as soon as one more
    // millisecond has passed. The window is thus closed from Update, not from inside the ad's
    // callback.
    _gotoNextLevelTime = TimeUtils::SteadyMilliseconds() - kAdDelayTime;
  });

  _gotoNextLevelTime = TimeUtils::SteadyMilliseconds();
  AdSubSystem& ads = AdSubSystem::Instance();
  if (!ads.CanPlayInterstitial(ADConstDefine::IN_NextLevel)) return stopWaiting();
  ads.PlayInterstital(ADConstDefine::IN_NextLevel, stopWaiting);
}

void UIGameVictoryController::DoNextLevelNormal() {
  AdSubSystem& ads = AdSubSystem::Instance();
  if (!ads.CanPlayInterstitial(ADConstDefine::IN_NextLevel)) return GotoNextLevel();
  ads.PlayInterstital(ADConstDefine::IN_NextLevel, Bind(this, &UIGameVictoryController::GotoNextLevel));
}

void UIGameVictoryController::Update() {
  if (!_gotoNextLevelTime || TimeUtils::SteadyMilliseconds() - *_gotoNextLevelTime <= kAdDelayTime) return;
  // Cleared before moving on, so that later frames do not repeat the step.
  _gotoNextLevelTime.reset();
  GotoNextLevel();
}

void UIGameVictoryController::GotoNextLevel() {
  // The interstitial may answer after the wait for it has run out.
  if (IsClosing()) return;
  M3GameManager::SendContinueBi();
  // The callback captures nothing of the window, as it runs on its closing.
  Close([] { Level().VictoryNextLevelLogic(); });
}

void UIGameVictoryController::OnBtnReplay() {
  if (_isPlayingAnimation) return;
  DisableAllButton();
  // Touches stay blocked while the window closes; the callback lifts the block before the level
  // restarts.
  UIRoot::Instance().AddTouchBlock();
  Close([] {
    UIRoot::Instance().RemoveTouchBlock();
    Level().VictoryReplayLevelLogic();
  });
}

void UIGameVictoryController::OnBtnHome() {
  // The flag is also false while OnBtnNext waits for its interstitial, so home cannot cut in on
  // the next level.
  if (!_canBackHome || _isPlayingAnimation) return;
  M3GameManager::SendBackHomeBi();
  BackHome(UIAnimationConst::DisAppear);
}

void UIGameVictoryController::BackHome(std::string closingState) {
  // Has to come before DisableAllButton, which would otherwise send the level's info a second
  // time.
  if (IsClosing()) return;
  DisableAllButton();

  // Decided now and copied into the callback, which therefore needs nothing from the window.
  const std::string placement = Level().HasWatchRv ? "" : ADConstDefine::IN_WinBackMain;
  const auto leave = [placement] {
    if (winStreakScreens->IsCanPopOnGameWin()) {
      winStreakScreens->OpenMainWindow(placement, QuitEnum::FailedQuit, false);
    } else {
      Level().VictoryJumpHomeLogic(placement);
    }
  };
  Close(leave, std::move(closingState));
}

// Called once on each way out, since it also reports the level. Of the buttons it touches only the
// next one; the others rely on the flags and on IsClosing.
void UIGameVictoryController::DisableAllButton() {
  _nextButton->SetInteractable(false);
  Level().SendLevelInfoBI();
}

}  // namespace velmora

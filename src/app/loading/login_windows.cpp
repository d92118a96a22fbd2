/*
 * Logs the player in without a tap and takes the loading bar from 93 to 100 before entering the
 * game. The bar stands still until the login has answered; Update then fills it, and reaching 100
 * sets off the entry. A second, separate window greets the player and passes on to the home's
 * guide.
 */
#include "app/loading/login_windows.h"

#include "account/login/account_manager.h"
#include "account/login/idfa_manager.h"
#include "account/progress/save_progress_window.h"
#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "app/loading/starting_goods.h"
#include "app/my_game.h"
#include "app/scene_port.h"
#include "engine/timing/time.h"
#include "framework/core/coroutine_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/plugins/services/review_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/waiting.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr float kFull = 100;

}  // namespace

void UILoginController::PrivateAwake() {
  constexpr float kLoginDelay = 0.5f;
  isPlayDefaultAudio = false;
  // The login starts by itself below, so the buttons are hidden.
  for (const auto* button : {"PlayButton", "FacebookButton", "SaveProgressButton"}) Child(button)->SetActive(false);
  _bar.Attach(OwnNode());
  _bar.Show(_displayProgress);
  CallAfter(kLoginDelay, Bind(this, &UILoginController::AutoPassLogin));
}

void UILoginController::OnOpenWindow(const Args&) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFteEnterLogin);
  GrantStartingGoods();
  UIManager::Instance().CloseWindow(UINameConst::UIMainGroup);
  IDFAManager::Instance().RequestIDFA();
}

bool UILoginController::BeginAttempt() {
  constexpr float kRestSeconds = 3;
  const float now = Time::RealtimeSinceStartup();
  // A refused attempt does not move the stored time: after one at 0 s, another at 2 s is refused
  // and one at 3 s goes through.
  if (_lastAttemptTime && now - *_lastAttemptTime < kRestSeconds) return false;
  _lastAttemptTime = now;
  PlayButtonSound();
  return true;
}

void UILoginController::AutoPassLogin() {
  constexpr float kTimeOut = 10, kSpinnerDelay = 0.5f;
  if (!BeginAttempt()) return;
  // The waiting window is closed again in OnProgerssComplete, after the game has been entered.
  WaitingManager::Instance().OpenWindow(kTimeOut, kSpinnerDelay);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFteLoginTapPlay);
  AccountManager::Instance().Login(Bind(this, &UILoginController::OnLoginResult));
}

void UILoginController::OnClickFacebookButton() {
  if (!BeginAttempt()) return;
  WaitingManager::Instance().OpenWindow();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLoginTapFacebook);
  // This result does not go to OnLoginResult, so it does not move the bar.
  AccountManager::Instance().BindFacebook(&UIPopupSaveProgressController::OnBindFacebookResult);
}

void UILoginController::OnClickOtherLoginButton() { UIManager::Instance().OpenWindow(UINameConst::UISaveProgress); }

void UILoginController::OnLoginResult(bool success) {
  if (success) UIPopupSaveProgressController::SendLoginEvent();
  // Set on failure too, so a login that did not work still leads into the game.
  _toProgress = kFull;
}

void UILoginController::Update() {
  // The target starts at 0 and the bar at 93, so nothing moves until OnLoginResult raises the
  // target.
  if (_displayProgress >= _toProgress) return;
  // The first step is 0.7, a tenth of the 7 missing. The cap makes the bar land on exactly 100,
  // after which the check above returns, so the completion runs once.
  _displayProgress = std::min(_displayProgress + LoadingBar::StepFor(_toProgress - _displayProgress), kFull);
  _bar.Show(_displayProgress);
  if (_displayProgress >= kFull) OnProgerssComplete();
}

void UILoginController::OnProgerssComplete() {
  ActivityManager::Instance().RequestActivityInfosFromServer();
  // Runs again here, after the loading's own call, because the login may have changed the account,
  // and before the game is entered.
  MyGame::InitManager();
  sceneFlow->EnterGame();
  WaitingManager::Instance().CloseWindow();
  GooglePlayReviewManager::Instance().Prepare();
}

void UIPopupWelcomeController::PrivateAwake() {
  constexpr int kGreetingSound = 40;
  isPlayDefaultAudio = false;
  OnClick("Root/ButtonPlay", Bind(this, &UIPopupWelcomeController::OnButtonPlayButtonClick));
  AudioManager::Instance().PlaySound(kGreetingSound);
}

void UIPopupWelcomeController::OnButtonPlayButtonClick() {
  // Run by CoroutineManager and not by this window, which is closing by then.
  CloseWithAnimator([] { CoroutineManager::Run(BackHomeControl::GuideLogic()); });
}

// Tied to the closing itself, so the trigger does not depend on the play button.
void UIPopupWelcomeController::OnCloseWindow(bool) { GuideSubSystem::Instance().Trigger(GuideTrigger::Deco1); }

}  // namespace velmora

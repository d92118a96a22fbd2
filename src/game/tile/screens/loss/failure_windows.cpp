/*
 * Runs the windows that stand between a lost or abandoned level and its replay or the way home.
 * FailureChainWindow stores how the level was left and whether time ran out, and the buttons read
 * both to choose the next step. The gold window leads on to the next loss window; the final one
 * restarts or goes home, with the win streak's window stepping in when it has something to show.
 * Each step is handed to Close as a callback. The coin window stands apart and only listens for
 * payments while it is open.
 */
#include "game/tile/screens/loss/failure_windows.h"

#include "configs/ad_const_define.h"
#include "economy/energy/energy_model.h"
#include "engine/canvas/button.h"
#include "framework/events/game_event_names.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

using namespace LevelScreens;
using namespace Game::M3GameEvent;

namespace {

constexpr auto kCloseButton = "Root/WindowsGroup/WindowsGroup/Parent/CloseButton";
constexpr auto kExitButton = "Root/WindowsGroup/WindowsGroup/Parent/ButtonsGroup/ExitButton";
constexpr auto kGoldReplayButton = "Root/WindowsGroup/BG/ButtonsGroup/ReplayButton";

std::string ExitPlacement(QuitEnum quit) {
  const LevelGroupSystem& track = LevelGroupSystem::Instance();
  // Candidates go in by priority, the lost chest first. A failed chest level offers
  // IN_LostChestBackMain and then IN_FailBackMain; a level without a chest offers just the one for
  // its way of quitting.
  std::vector<std::string_view> placements;
  if (track.IsChestLevel() || track.IsStageChestLevel()) placements.push_back(ADConstDefine::IN_LostChestBackMain);
  if (quit == QuitEnum::ForceQuit) placements.push_back(ADConstDefine::IN_QuitBackMain);
  if (quit == QuitEnum::FailedQuit) placements.push_back(ADConstDefine::IN_FailBackMain);
  return ChooseInterstitial(placements);
}

}  // namespace

void FailureChainWindow::OnOpenWindow(const Args& args) {
  // The fallback is the field's own value, so an absent argument leaves the field as it is:
  // FailedQuit and no time-out in a new window.
  quitEnum = args.GetOr(0, quitEnum);
  isTimeFail = args.GetOr(1, isTimeFail);
}

void FailureChainWindow::OnBtnClose() {
  Close([this] {
    Level().isHaveTime = true;
    // Only a loss leads back to the revive offer; a player who had chosen to quit simply plays on.
    // The flag above is set first because the revive window clears it again when it opens.
    if (quitEnum == QuitEnum::FailedQuit) Level().GameRevive(isTimeFail);
  });
}

void UIGameFailedController::PrivateAwake() {
  // InitView is virtual, so a derived loss window can bind its own buttons here.
  InitView();
  CloseWithOtherPopups();
}

void UIGameFailedController::InitView() {
  constexpr float kStreakDelay = 0.35f;

  _closeButton = OnClick(kCloseButton, [this] { OnBtnClose(); });
  _replayButton = OnClick("Root/WindowsGroup/WindowsGroup/Parent/ButtonsGroup/ReplayButton", [this] { OnBtnReplay(); });
  _lobbyButton = OnClick(kExitButton, [this] { OnExitClick(); });
  // While lives are unlimited the level took none, and giving up loses none.
  if (EnergyModel::Instance().IsEnergyUnlimited()) {
    SetText("Root/WindowsGroup/WindowsGroup/Parent/Stake/Warning", Localized("UI_level_keep_life"));
  }
  CheckLevelRush();
  CallAfter(kStreakDelay, Bind(this, &UIGameFailedController::ShowStreakLosses));
}

void UIGameFailedController::CheckLevelRush() {
  constexpr int kFullRush = 60;

  const auto anchor = Child("Root/WindowsGroup/LevelRushPoint");
  // No rush counts as progress 0. The preview needs a normal level and progress from 1 to 59: at
  // 20 with 5 tokens collected it runs from 20 to 25, while 0 and 60 hide it.
  const int progress = levelRushScreens->CurProgress().value_or(0);
  anchor->SetActive(Level().IsLevelEnum(LevelEnum::Normal) && progress > 0 && progress < kFullRush);
  if (anchor->ActiveSelf())
    levelRushScreens->ShowPreview(*anchor, progress, progress + levelRushScreens->TokenCollect());
}

void UIGameFailedController::ShowStreakLosses() {
  streakBallonScreens->ShowGameFailUI(*this);
  streakSeabedScreens->ShowGameFailUI(*this);
}

void UIGameFailedController::OnOpenWindow(const Args& args) {
  FailureChainWindow::OnOpenWindow(args);
  if (args.Size() > 0) RefreshView();
}

void UIGameFailedController::OnCloseWindow(bool) {
  // The list is static and outlives the window, so it is emptied here for the next loss to start
  // afresh.
  LevelDataHelper::quitTipUIShowList.clear();
  CancelCalls();
}

void UIGameFailedController::OnBtnReplay() {
  // Locked at the first tap, so that a second one cannot start another ad or replay.
  // OnEnergyWindowClosed unlocks it. An empty energy store is dealt with before the ad, and a
  // player who refills it replays without an ad.
  _replayButton->SetInteractable(false);
  AdSubSystem& ads = AdSubSystem::Instance();
  if (EnergyModel::Instance().IsEnergyEmpty()) {
    UIBuyEnergyController::Open(Bind(this, &UIGameFailedController::OnEnergyWindowClosed));
  } else if (ads.CanPlayInterstitial(ADConstDefine::IN_Retry)) {
    ads.PlayInterstital(ADConstDefine::IN_Retry, Bind(this, &UIGameFailedController::Replay));
  } else {
    Replay();
  }
}

void UIGameFailedController::OnEnergyWindowClosed() {
  _replayButton->SetInteractable(true);
  // Closing the shop without getting energy counts as giving up, since a replay could not be paid
  // for.
  EnergyModel::Instance().IsEnergyEmpty() ? OnExitClick() : Replay();
}

void UIGameFailedController::Replay() {
  // This can also arrive late, from an ad or the energy window, when another button has already
  // begun to close this one.
  if (IsClosing()) return;
  LevelEvents().DispatchEvent(M3_LEVEL_BOTTOM_HIDE);
  // The quit kind is copied into the callback, which therefore does not touch the window after it
  // closes. The last argument of OpenMainWindow is true for a replay and false for going home.
  Close([quit = quitEnum] {
    if (winStreakScreens->IsCanPopOnGameFail()) return winStreakScreens->OpenMainWindow({}, quit, true);
    RestartLevel(quit);
  });
}

void UIGameFailedController::OnExitClick() {
  // The ad placement is worked out at the tap, while the level's state still stands, and EndLevel
  // waits for GoHome to call it.
  Close([quit = quitEnum, placement = ExitPlacement(quitEnum)] {
    if (winStreakScreens->IsCanPopOnGameFail()) return winStreakScreens->OpenMainWindow(placement, quit, false);
    GoHome(placement, [quit] { EndLevel(quit); });
  });
}

void UIGameGoldLevelFailedController::PrivateAwake() {
  OnClick("Root/WindowsGroup/BG/CloseButton", [this] { OnBtnClose(); });
  OnClick("Root/WindowsGroup/BG/ButtonsGroup/ExitButton", Bind(this, &UIGameGoldLevelFailedController::OnExitClick));
  // Replay does not restart from here: both buttons lead to the next window of the chain, where
  // the real choice is made.
  OnClick(kGoldReplayButton, Bind(this, &UIGameGoldLevelFailedController::OnExitClick));
}

void UIGameGoldLevelFailedController::OnOpenWindow(const Args& args) {
  FailureChainWindow::OnOpenWindow(args);
  // A player who is quitting by choice sees only the exit button.
  Child(kGoldReplayButton)->SetActive(quitEnum == QuitEnum::FailedQuit);
  const auto& run = Level().LevelRuntime;
  SetText("Root/WindowsGroup/BG/Text", CommonUtils::FormatNumber(run ? run->CollectGoldenCount : 0));
}

void UIGameGoldLevelFailedController::OnExitClick() {
  // The time-out goes along, or a revive from the next window would be paid for and add no time.
  Close([this] { LevelDataHelper::ShowGameFailedUI(quitEnum, FailUIEnum::Gold, isTimeFail); });
}

void UIGameFailedForDungeonController::PrivateAwake() {
  OnClick(kCloseButton, Bind(this, &UIGameFailedForDungeonController::OnBtnClose));
  OnClick(kExitButton, Bind(this, &UIGameFailedForDungeonController::OnExitClick));
  CloseWithOtherPopups();
}

void UIGameFailedForDungeonController::OnExitClick() {
  Close([placement = ChooseInterstitial({ADConstDefine::IN_QuitBackMain})] {
    GoHome(placement, [] {
      EndLevel(QuitEnum::ForceQuit);
      if (const auto dungeon = DungeonOfLevel()) ScreensOf(*dungeon).SetBackHomeFromGame();
    });
  });
}

void UIGameFailedForDungeonController::OnBtnClose() {
  // The level was not lost, so no revive is offered: play just goes on.
  Close([] { Level().isHaveTime = true; });
}

void UINoMuchCoinController::PrivateAwake() {
  // It is kept for the next time; buying has no action of its own.
  OnClick("Root/ButtonClose", [this] { CloseWindowWithinUIMgr(/*destroy=*/false); });
  OnClick("Root/UIBg/Middle/ButtonBuy", [] {});
  // Kept in a field because RemoveEvent must be given the same action that AddEvent received.
  _onPayment = Bind(this, &UINoMuchCoinController::OnPaymentSuccess);
}

void UINoMuchCoinController::OnOpenWindow(const Args&) {
  // Subscribed per opening and not in PrivateAwake: the close button keeps the window alive, and a
  // hidden one must not react to payments.
  Game::EventManager::Instance().GlobalDispatcher().AddEvent(Game::GlobalEvent::GLOBAL_PAYMENT_SUCCESS, _onPayment);
}

void UINoMuchCoinController::OnCloseWindow(bool) {
  Game::EventManager::Instance().GlobalDispatcher().RemoveEvent(Game::GlobalEvent::GLOBAL_PAYMENT_SUCCESS, _onPayment);
}

void UINoMuchCoinController::OnPaymentSuccess(const Game::EventData&) { CloseWindowWithinUIMgr(); }

}  // namespace velmora

/*
 * Drives the streak contest's windows and its lobby button, which share one manager and one saved
 * record. The button opens the waiting window or the map; a challenge started in the waiting
 * window leads to the match window, and closing that leads to the map. Closing the map inside a
 * level carries the level on, by restart, by going home or by the victory route. The success
 * window closes an open map as it leaves, so that the same route is taken. Windows hand over in
 * callbacks passed to their close, which carry copies of the values they need.
 */
#include "liveops/winstreak/win_streak_windows.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/rewards/common_rewards.h"
#include "economy/wallet/res_data.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "liveops/winstreak/win_streak_views.h"
#include "storage/records/activities/contest_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Streaks = ActivityWinStreakManager;

Streaks& Streak() { return Streaks::Instance(); }
StorageWinStreakActivity& Record() { return Streak().StorageWinStreak(); }
std::string Grouped(int value) { return Format("{0:N0}", value); }
// With a MaxLevel of 7, level 3 reads "3/7".
std::string Steps(int level) { return fmt::format("{}/{}", level, Streaks::MaxLevel); }
std::string Players(int count) { return fmt::format("{}/100", count); }
std::string TimeText(int64_t milliseconds) { return CommonUtils::FormatLongToTimeStr(milliseconds); }
// The cast comes before the division to keep the fraction: 1100 gives 1.1, where whole numbers
// would give 1.
float MsSeconds(int milliseconds) { return static_cast<float>(milliseconds) / 1000; }

constexpr char kHideState[] = "disappear";

struct TileSource : WinStreakContestSource<Streaks> {
  int Level() override { return Record().Level(); }
  int EnterLevel() override { return Record().EnterLevel(); }
  bool EnterLevelResult() override { return Record().EnterLevelResult(); }
  int RobotCount() override { return Record().RobotCount(); }
  bool IsValid() override { return Streak().ShowActive(); }
  std::string TimeText(int64_t milliseconds) override { return CommonUtils::FormatLongToTimeStr(milliseconds); }
  void PlaySound(std::string_view name) override { AudioManager::Instance().PlaySound(name); }
  void OnResultShown(int enterLevel) override {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaIconPop, enterLevel, "main");
  }
  void OpenSuccess() override { UIManager::Instance().OpenWindow(Streaks::UISuccess, true, {}); }
};

}  // namespace

// One source is built on the first call and lives as long as the process, so window members can be
// constructed from the reference at any time. Its getters ask the record or the manager at each
// call, so a window sees changes made while it is open.
WinStreakSource& TileWinStreakSource() {
  static TileSource source;
  return source;
}

void UITileWinStreakController::PrivateAwake() {
  OnClick("Root/CloseButton", [this] { CloseWithState(kHideState); });
  OnClick("Root/BeginGroup/ContinueButton", [this] { OnStart(); });
}

void UITileWinStreakController::OnOpenWindow(const Args&) { _waiting.Show(*this); }

void UITileWinStreakController::Update() { _waiting.Tick(Time::DeltaTime()); }

void UITileWinStreakController::OnStart() {
  // A tap during the closing would otherwise start the challenge a second time. The manager is
  // asked again at the tap, because time has passed since the window opened.
  if (IsClosing() || !_waiting.CanStart() || !Streak().IsCanStartChallenge()) return;
  Streak().StartChallenge();
  Streak().BIStartChallenge();
  CloseWithState(kHideState, [] { UIManager::Instance().OpenWindow(Streaks::UIMatch, true, {}); });
}

void UITileWinStreakHelpController::PrivateAwake() {
  SetText("Root/MiddleGroup/RGroup/Text",
          LocalizationManager::FormatCSharp(Localized("UI_lava_rules3"), {Grouped(Streak().RewardCnt())}));
  OnClick("Root/ButtonClose", [this] {
    // The animator is optional: without one the hide state is skipped and the window still closes.
    if (const auto animator = Get<Animator>()) animator->Play("UITileWinStreakHelp_hide");
    CloseWindowWithinUIMgr(true);
  });
}

void UITileWinStreakMatchController::PrivateAwake() {
  OnClick("Root/ButtonClose", [this] {
    CloseWithState(kHideState, [] {
      // The activity can end while this window is up; then it closes and no map follows.
      if (Streak().ShowActive()) Streak().OpenUIMain(true);
    });
  });
}

void UITileWinStreakMatchController::OnOpenWindow(const Args&) {
  // The window goes back to its starting look before the routine runs: a count of 0/100, with the
  // close button, the text, the stars and both heads hidden. The close button cannot be tapped
  // until something shows it again.
  SetText("Root/MiddleGroup/NumberText", Players(0));
  SetText("Root/TopGroup/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  FindObj("Root/ButtonClose")->SetActive(false);
  FindObj("Root/Text")->SetActive(false);
  FindObj("Root/MiddleGroup/VFX_Hint_Stars_001")->SetActive(false);
  const Ref<Node> me = FindObj("Root/ButtomGroup/NameItemOne");
  FindObj("Root/ButtomGroup/NameItemOther")->SetActive(false);
  me->SetActive(false);
  me->SetAsLastSibling();
  StartRoutine(PlayWinStreakMatch(*this, TileWinStreakSource()));
}

void UITileWinStreakMainController::Open(const std::string& placementId, QuitEnum quitEnum, bool isReplay) {
  // The order of these three must match the indexes 0, 1 and 2 that OnOpenWindow reads.
  Streak().OpenUIMain(true, {placementId, quitEnum, isReplay});
}

const WinStreakMapTraits& UITileWinStreakMainController::MapTraits() {
  using Tip = UItips_Tile;
  // Static because the map member is given this reference while the window is being constructed;
  // the table is built once and outlives the windows.
  static const WinStreakMapTraits traits{.startStand = Vec3(68, 0, 0),
                                         .platformStand = Vec3(0, 55, 0),
                                         .startLanding = Vec3(0, 55, 0),
                                         .platformLanding = Vec3(0, 55, 0),
                                         .closeTipPath = "Root/Text",
                                         .tips = {{{Tip::Right, -100, 180},
                                                   {Tip::Right, -100, 180},
                                                   {Tip::Left, 140, 180},
                                                   {Tip::Left, 140, 180},
                                                   {Tip::Right, -100, 180},
                                                   {Tip::Right, -100, 180},
                                                   {Tip::Right, -99, 130},
                                                   {Tip::Left, 100, 170},
                                                   {Tip::Right, 0, 150}}}};
  return traits;
}

void UITileWinStreakMainController::PrivateAwake() {
  OnClick("Root/TopGroup/CloseBtn", [this] { CloseWithState(kHideState); });
  OnClick("Root/TopGroup/HelpBtn", [](Ref<Node>) { UIManager::Instance().OpenWindow(Streaks::UIHelp); });
  OnClick("Root/ButtonClose", [this] { OnFullScreenClose(); });
  _map.Bind(*this);
}

void UITileWinStreakMainController::OnOpenWindow(const Args& args) {
  // Opened without arguments, as from the lobby button, the window leaves these fields as they
  // are: at first an empty placement, a forced quit and no replay.
  if (!args.Empty()) {
    placementId = args.GetOr<std::string>(0, "");
    quitEnum = args.GetOr<QuitEnum>(1, QuitEnum::ForceQuit);
    isReplay = args.GetOr<bool>(2, false);
  }
  if (_map.Show()) StartRoutine(_map.PlayJump());
}

void UITileWinStreakMainController::Update() {
  _tick += Time::DeltaTime();
  // The sum restarts from zero, so this is a refresh pace and not a clock: with frames of 0.4 s
  // the timer is refreshed on the third, at 1.2 s.
  if (_tick <= 1) return;
  _tick = 0;
  _map.RefreshTimer();
}

void UITileWinStreakMainController::OnFullScreenClose() {
  if (IsClosing()) return;
  // The three values are copied so that the callback does not depend on the window's fields when
  // it runs. The record is read inside it, at that moment.
  CloseWithState(kHideState, [placement = placementId, quit = quitEnum, replay = isReplay] {
    // Outside a level there is nothing to carry on, and the map just closes.
    if (SceneFsm::Instance().GetCurrSceneType() != StatusType::Game) return;
    const StorageWinStreakActivity& record = Record();
    // The order decides: a lost step with a replay restarts the level, even though it could also
    // match the next test. A lost step with neither replay nor try-again goes home, and what
    // remains, such as a won step, takes the victory route.
    if (!record.EnterLevelResult() && replay) return LevelScreens::RestartLevel(quit);
    if (!record.EnterLevelResult() && !record.IsTryAgain())
      return LevelScreens::GoHome(placement, [quit] { LevelScreens::EndLevel(quit); });
    LevelDataModel::Instance().VictoryJumpHomeLogic(placement);
  });
}

void UITileWinStreakSuccessController::PrivateAwake() {
  OnClick("Root/ButtonClose", [this] { OnClose(); });
}

void UITileWinStreakSuccessController::OnOpenWindow(const Args&) {
  // The prize is already in the wallet: it was paid with the step that won it.
  _winPrize = Streak().RewardCount();
  ShowWinStreakSuccess(*this, TileWinStreakSource(), _winPrize);
  // Taps on the close button are ignored until kLockedSeconds have passed, 1.5 s after each
  // opening.
  isCanClick = false;
  CallAfter(kLockedSeconds, Guard(this, [this] { isCanClick = true; }));
}

void UITileWinStreakSuccessController::OnClose() {
  if (!isCanClick || IsClosing()) return;
  // Leave waits before it closes the window, and IsClosing does not cover that wait. Clearing the
  // flag here keeps a second tap from starting a second Leave, which would show the reward twice.
  isCanClick = false;
  StartRoutine(Leave());
}

Routine UITileWinStreakSuccessController::Leave() {
  constexpr int kFlyMs = 1100;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(Streaks::UIFlyCount);
  // Without the layout there is no flying prize, but the wait and the close below still happen.
  if (layout) {
    const Ref<Node> fly = layout->Instantiate(FindObj("Root/MiddleGroup/CoinGroup/fly").Get());
    fly->GetOrAdd<Store::UIStoreAddEffectItem_Tile>()->SetInfo(Streak().RewardId(), _winPrize);
  }
  co_await Seconds(MsSeconds(kFlyMs));
  const int rewardId = Streak().RewardId(), amount = _winPrize;
  CloseWithState(kHideState, [rewardId, amount] {
    if (SceneFsm::Instance().GetCurrSceneType() != StatusType::Game)
      CommonUtils::ShowReward({ResData(rewardId, amount)});
    // A map still open underneath is closed through its own method, since that is what carries the
    // level on. With no map open, nothing more happens.
    const Ref<UIWindow> map = UIManager::Instance().GetOpenedWindowByPath(Streaks::UIMain);
    if (const auto controller = map ? map->OwnNode().Get<UITileWinStreakMainController>() : nullptr)
      controller->OnFullScreenClose();
  });
}

void UITileWinStreakQuitTipController::PrivateAwake() {
  // Only this way out empties the list of tips shown. The other button leaves it alone and goes on
  // to the failure window, with the two values this window was opened with.
  OnClick("Root/e_CloseBtn",
          [this] { CloseWithState("ArcheryPop_hide", [] { LevelDataHelper::quitTipUIShowList.clear(); }); });
  OnClick("Root/e_GiveBtn", [this] {
    CloseWithState("ArcheryPop_hide",
                   [quit = quitEnum, failUI = failUIEnum] { LevelDataHelper::ShowGameFailedUI(quit, failUI, false); });
  });
}

void UITileWinStreakQuitTipController::OnOpenWindow(const Args& args) {
  quitEnum = args.GetOr<QuitEnum>(0, QuitEnum::ForceQuit);
  failUIEnum = args.GetOr<FailUIEnum>(1, FailUIEnum::Normal);
  SetText("Root/Icon/BG/Count", Steps(Record().Level()));
}

Ref<Component> WinStreakButtonController::CreateHomeUI(Node* parent) {
  return Create<WinStreakButtonController>(parent, Streaks::UIHomeBtn, Streak().ShowActive());
}

void WinStreakButtonController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::WinStreak;
  // Hidden until UpdateUI or UpdateTimer finds the activity showing.
  SetActive(false);
}

void WinStreakButtonController::UpdateUI() {
  SetActive(Streak().ShowActive());
  // Stopping first lets UpdateUI be called repeatedly without adding to a ticker already running,
  // and leaves a hidden button with none.
  StopTicking();
  if (!OwnNode().ActiveSelf()) return;
  StartTicking();
}

bool WinStreakButtonController::OnSecond() {
  UpdateTimer();
  // Read after UpdateTimer, which may just have hidden the button because the activity ended.
  return OwnNode().ActiveSelf();
}

void WinStreakButtonController::UpdateTimer() {
  Streaks& streak = Streak();
  SetActive(streak.ShowActive());
  const int64_t countDown = streak.GetCountDown();
  const bool running = streak.IsInChallenge() || streak.IsCanStartChallenge() || streak.IsCanStartInCurrentTurn();
  // The time appears only if the turn's reward state is unset, a challenge runs or may start, and
  // some time is left. A countdown of 0 therefore reads as finished, even during a challenge.
  const bool showTime = !streak.CurrentTurnRewardState() && running && countDown > 0;
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime",
                 showTime ? TimeText(countDown) : Localized("&key.UI_lava_finished"));
}

void WinStreakButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Streaks& streak = Streak();
  if (!streak.ShowActive()) return;
  // The turn is brought up to date before the questions below, so that they are answered for the
  // present turn and not for one that ran out while the lobby was open.
  streak.CheckUpdateTurn();
  if (streak.IsInChallenge() || streak.CurrentTurnRewardState())
    streak.OpenUIMain(false);
  else
    streak.OpenUIWait();
  streak.BIOnClickIcon();
}

void RegisterWinStreakWindows() {
  // This call also registers the heads and the shared parts, so a caller needs only this function.
  RegisterWinStreakViews();
  RegisterComponents<UITileWinStreakController, UITileWinStreakHelpController, UITileWinStreakMatchController,
                     UITileWinStreakMainController, UITileWinStreakSuccessController, UITileWinStreakQuitTipController,
                     WinStreakButtonController>();
}

}  // namespace velmora

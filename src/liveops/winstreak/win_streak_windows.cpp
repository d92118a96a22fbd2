#include "liveops/winstreak/win_streak_windows.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/rewards/common_rewards.h"
#include "economy/wallet/res_data.h"
#include "engine/animation/animator.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/level_screens.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "liveops/winstreak/win_streak_views.h"
#include "storage/records/activities/contest_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Streaks = ActivityWinStreakManager;

Streaks& Streak() { return Streaks::Instance(); }
StorageWinStreakActivity& Record() { return Streak().StorageWinStreak(); }
std::string Localized(std::string_view key) { return LocalizationManager::Instance().GetLocalizedString(key); }
std::string Grouped(int value) { return Format("{0:N0}", value); }
std::string Steps(int level) { return fmt::format("{}/{}", level, Streaks::MaxLevel); }
std::string Players(int count) { return fmt::format("{}/100", count); }
std::string TimeText(int64_t milliseconds) { return CommonUtils::FormatLongToTimeStr(milliseconds); }
std::string WithNumber(std::string_view key, int number) {
  return LocalizationManager::FormatCSharp(Localized(key), {std::to_string(number)});
}
void PlaySound(std::string_view name) { AudioManager::Instance().PlaySound(name); }
float MsSeconds(int milliseconds) { return static_cast<float>(milliseconds) / 1000; }

constexpr char kHideState[] = "disappear";

}  // namespace

void UITileWinStreakController::PrivateAwake() {
  OnClick("Root/CloseButton", [this] { CloseWithState(kHideState); });
  OnClick("Root/BeginGroup/ContinueButton", [this] { OnStart(); });
}

void UITileWinStreakController::OnOpenWindow(const Args&) {
  SetText("Root/BeginGroup/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  SetText("Root/FailedGroup/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  Evaluate();
  RefreshTimer();
}

void UITileWinStreakController::Evaluate() {
  canStart = Streak().IsCanStartChallenge();
  FindObj("Root/BeginGroup")->SetActive(canStart);
  FindObj("Root/FailedGroup")->SetActive(!canStart);
  if (!canStart) canStartInCurrentTurn = Streak().IsCanStartInCurrentTurn();
}

void UITileWinStreakController::Update() {
  _tick += Time::DeltaTime();
  if (_tick <= 1) return;
  _tick = 0;
  RefreshTimer();
}

void UITileWinStreakController::RefreshTimer() {
  if (!Streak().ShowActive()) return;
  if (canStart) return SetText("Root/BeginGroup/TimeGroup/TimeText", TimeText(Streak().TurnLeftTime()));
  if (!canStartInCurrentTurn) return SetText("Root/FailedGroup/TimeGroup/TimeText", Localized("UI_lava_finished"));
  const int64_t left = Streak().NextChallengeCountDown();
  SetText("Root/FailedGroup/TimeGroup/TimeText", TimeText(std::max<int64_t>(left, 0)));
  if (left < 0) Evaluate();
}

void UITileWinStreakController::OnStart() {
  if (IsClosing() || !Streak().IsCanStartChallenge()) return;
  Streak().StartChallenge();
  Streak().BIStartChallenge();
  CloseWithState(kHideState, [] { UIManager::Instance().OpenWindow(Streaks::UIMatch, true, {}); });
}

void UITileWinStreakHelpController::PrivateAwake() {
  SetText("Root/MiddleGroup/RGroup/Text",
          LocalizationManager::FormatCSharp(Localized("UI_lava_rules3"), {Grouped(Streak().RewardCnt())}));
  OnClick("Root/ButtonClose", [this] {
    if (const auto animator = Get<Animator>()) animator->Play("UITileWinStreakHelp_hide");
    CloseWindowWithinUIMgr(true);
  });
}

void UITileWinStreakMatchController::PrivateAwake() {
  OnClick("Root/ButtonClose", [this] {
    CloseWithState(kHideState, [] {
      if (Streak().ShowActive()) Streak().OpenUIMain(true);
    });
  });
}

void UITileWinStreakMatchController::OnOpenWindow(const Args&) {
  SetText("Root/MiddleGroup/NumberText", Players(0));
  SetText("Root/TopGroup/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  FindObj("Root/ButtonClose")->SetActive(false);
  FindObj("Root/Text")->SetActive(false);
  FindObj("Root/MiddleGroup/VFX_Hint_Stars_001")->SetActive(false);
  const Ref<Node> me = FindObj("Root/ButtomGroup/NameItemOne");
  FindObj("Root/ButtomGroup/NameItemOther")->SetActive(false);
  me->SetActive(false);
  me->SetAsLastSibling();
  StartRoutine(Match());
}

Routine UITileWinStreakMatchController::Match() {
  constexpr int kRows[] = {1, 5, 7, 8, 6, 5, 3};
  constexpr float kSpacing = 80, kRowHeight = 50, kJitterX = 24, kJitterY = 15.000001f, kCountSeconds = 3;
  co_await Seconds(MsSeconds(670));
  const Ref<Node> other = FindObj("Root/ButtomGroup/NameItemOther");
  const auto opponent = other->Get<UIRobot_Tile>();
  FindObj("Root/ButtomGroup/NameItemOne")->Get<UIHead_Tile>()->DoHeadShowAni(0);
  opponent->DoHeadShowAni(0);
  opponent->SetData(Streak().GetRobotPortraitId(0));
  const Vec3 origin = other->LocalPosition();
  int number = 1;
  for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) {
    const int n = kRows[row];
    for (int k = 0; k < n; ++k, ++number) {
      const Ref<Node> copy = other->Clone(other->Parent().Get());
      copy->SetAsFirstSibling();
      copy->SetActive(false);
      float x =
          static_cast<float>(k) * kSpacing + (40 - 40 * static_cast<float>(n)) + Random::Range(-kJitterX, kJitterX);
      if (n == 1) x = -origin.x;
      const float y = origin.y + static_cast<float>(row) * kRowHeight + Random::Range(-kJitterY, kJitterY);
      copy->SetLocalPosition(Vec3(x, y, origin.z));
      const auto head = copy->Get<UIRobot_Tile>();
      head->SetData(Streak().GetRobotPortraitId(number));
      head->DoHeadShowAni(static_cast<float>(number + 1) * 0.06f + Random::Range(0.f, 0.1f));
    }
    opponent->SetData(Streak().GetRobotPortraitId(number));
  }
  PlaySound("Yx_WinStreak_Match");
  Tweens::Int(0, 100, kCountSeconds,
              Guard(this,
                    [this](int count) {
                      SetText("Root/MiddleGroup/NumberText", Players(count));
                      if (count >= 100) FindObj("Root/MiddleGroup/VFX_Hint_Stars_001")->SetActive(true);
                    }))
      .SetEase(Ease::OutQuint)
      .SetTarget(GetNode())
      .OnComplete(Guard(this, [this] {
        FindObj("Root/Text")->SetActive(true);
        FindObj("Root/ButtonClose")->SetActive(true);
      }));
}

void UITileWinStreakMainController::Open(const std::string& placementId, QuitEnum quitEnum, bool isReply) {
  Streak().OpenUIMain(true, {placementId, quitEnum, isReply});
}

void UITileWinStreakMainController::PrivateAwake() {
  OnClick("Root/TopGroup/CloseBtn", [this] { CloseWithState(kHideState); });
  OnClick("Root/TopGroup/HelpBtn", [](Ref<Node>) { UIManager::Instance().OpenWindow(Streaks::UIHelp); });
  OnClick("Root/ButtonClose", [this] { OnFullScreenClose(); });
  _me = FindObj("Root/PlatformGroup/NameGroup/NameItemOne")->Get<UIMe_Tile>();
  _bubble = FindObj("Root/Bubble")->GetOrAdd<UItips_Tile>();
  for (int i = 1; i <= MaxShowRobotCount; ++i)
    robotsHead.push_back(FindObj(fmt::format("Root/PlatformGroup/NameGroup/RobotGroup/{}", i))->Get<UIRobot_Tile>());
  for (int i = 0; i <= Streaks::MaxLevel; ++i) {
    const Ref<Node> node =
        FindObj(i == 0 ? std::string("Root/PlatformGroup/PlatStart") : fmt::format("Root/PlatformGroup/Plat{}", i));
    const auto platform = node->GetOrAdd<UIPlat_Tile>();
    platform->initData(i);
    platform->SetClickAction(Guard(this, [this](int index) { OnPlatformClick(index); }));
    platList.push_back(platform);
  }
  const Ref<Node> reward = FindObj("Root/PlatformGroup/FinalReward/Button");
  OnClick("Root/PlatformGroup/FinalReward/Button", [this, reward] {
    if (Streak().LevelChange()) return;
    _bubble->ShowRewardTips(*reward);
  });
}

void UITileWinStreakMainController::OnOpenWindow(const Args& args) {
  if (!args.Empty()) {
    placementId = args.GetOr<std::string>(0, "");
    quitEnum = args.GetOr<QuitEnum>(1, QuitEnum::ForceQuit);
    isReply = args.GetOr<bool>(2, false);
  }
  const StorageWinStreakActivity& record = Record();
  SetText("Root/TopGroup/Levels/NumberText", Steps(record.Level()));
  SetText("Root/TopGroup/Players/NumberText", Players(record.RobotCount() + 1));
  SetText("Root/PlatformGroup/FinalReward/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  robotCount = record.RobotCount();
  const bool settled = record.EnterLevel() == record.Level();
  FindObj("Root/TopGroup/CloseBtn")->SetActive(settled);
  FindObj("Root/TopGroup/HelpBtn")->SetActive(settled);
  FindObj("Text")->SetActive(false);
  FindObj("Root/ButtonClose")->SetActive(false);
  FindObj("Root/TopGroup/Levels/VFX_Hint_Stars_001")->SetActive(false);
  FindObj("Root/TopGroup/Players/VFX_Hint_Stars_001")->SetActive(false);
  ShowTips();
  ShowPlatforms();
  ShowHeads();
  if (settled || record.Level() >= Streaks::MaxLevel) {
    PlayIdle(record.Level());
  } else {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaIconPop, record.EnterLevel(), "main");
    StartRoutine(JumpAnimation());
  }
  RefreshTimer();
}

void UITileWinStreakMainController::ShowTips() {
  const StorageWinStreakActivity& record = Record();
  std::string text;
  if (!Streak().LevelChange()) {
    text = record.Level() < Streaks::MaxLevel ? WithNumber("UI_lava_normal_desc2", Streaks::MaxLevel - record.Level())
                                              : Localized("UI_lava_win_desc");
  } else if (!record.EnterLevelResult()) {
    text = Localized("UI_lava_fail_desc");
  } else {
    text = Localized(record.Level() + 1 >= Streaks::MaxLevel ? "UI_lava_win_desc" : "UI_lava_advance_desc");
  }
  SetText("Root/TopGroup/TipText", text);
}

void UITileWinStreakMainController::ShowPlatforms() {
  const StorageWinStreakActivity& record = Record();
  const bool waiting = Streak().LevelChange();
  platList[0]->SetTappable(record.Level() == 0 && record.EnterLevel() == 0);
  for (int i = 1; i <= Streaks::MaxLevel; ++i) {
    if (i < record.Level() && record.Level() < Streaks::MaxLevel) {
      platList[i]->Hide();
      continue;
    }
    platList[i]->Show();
    platList[i]->SetTappable(!waiting);
  }
}

Vec3 UITileWinStreakMainController::InHeadSpace(Vec3 world) const {
  return _me->OwnNode().Parent()->InverseTransformPoint(world);
}

void UITileWinStreakMainController::ShowHeads() {
  const int level = Record().Level();
  showRobotCount = MaxShowRobotCount - level;
  for (int i = 1; i <= MaxShowRobotCount; ++i) {
    robotsHead[i - 1]->SetData(Streak().GetRobotPortraitId(i - 1));
    robotsHead[i - 1]->SetActive(i <= showRobotCount);
  }
  const Ref<Node> group = FindObj("Root/PlatformGroup/NameGroup");
  const Vec3 platform =
      group->Parent()->InverseTransformPoint(platList[std::min(level, Streaks::MaxLevel)]->OwnNode().Position());
  const Vec3 head = group->Parent()->InverseTransformPoint(_me->OwnNode().Position());
  const Vec3 lift = level == 0 ? Vec3(68, 0, 0) : Vec3(0, 55, 0);
  group->SetLocalPosition(group->LocalPosition() + (platform - head) + lift);
}

void UITileWinStreakMainController::PlayIdle(int platform) {
  if (platform < 1 || platform > 6) return;
  platList[platform]->playNormalLoop();
  for (const auto& head : robotsHead) head->PlayAni("normal_loop");
  _me->PlayAni("normal_loop");
}

Routine UITileWinStreakMainController::JumpAnimation() {
  constexpr int kWaitMs = 500, kSettleMs = 800, kPrizeMs = 500;
  const StorageWinStreakActivity& record = Record();
  const int level = record.Level();
  const bool counted = record.EnterLevelResult();
  co_await Seconds(MsSeconds(kWaitMs));

  const Vec3 from = _me->OwnNode().LocalPosition();
  const Vec3 target = InHeadSpace(platList[level + 1]->OwnNode().Position()) + Vec3(49, -15, 0);
  const Vec3 offset = target - from;
  if (counted) {
    _me->Jump(target, UIHead_Tile::Win, 0, Guard(this, [this, level] {
                SetText("Root/TopGroup/Levels/NumberText", Steps(level + 1));
                FindObj("Root/TopGroup/Levels/VFX_Hint_Stars_001")->SetActive(true);
              }));
  }
  std::vector<int> falling = Streak().GenerateRandom(counted ? 3 : 2, 0, showRobotCount);
  float longest = 0;
  for (int i = 0; i < showRobotCount; ++i) {
    if (std::ranges::find(falling, i) != falling.end()) continue;
    const auto& head = robotsHead[i];
    const float delay = 0.2f + Random::Range(0.f, 0.5f);
    longest = std::max(longest, delay);
    head->Jump(head->OwnNode().LocalPosition() + offset, UIHead_Tile::Win, delay);
  }
  PlaySound("Yx_WinStreak_Move");
  co_await Seconds(MsSeconds(static_cast<int>(longest * 1000) + kSettleMs));

  PlayIdle(level + 1);
  const Ref<UIPlat_Tile> current = platList[level];
  if (!counted) _me->Jump(InHeadSpace(current->GetFailedPos(0)), UIHead_Tile::Fail, 0);
  int spot = counted ? 0 : 1;
  for (const int index : falling) {
    if (index < 0 || index >= static_cast<int>(robotsHead.size()) || !robotsHead[index]) {
      DebugUtil::LogWarning("no find head, i = ", index);
      continue;
    }
    robotsHead[index]->Jump(InHeadSpace(current->GetFailedPos(std::min(spot++, 2))), UIHead_Tile::Fail, 0);
  }
  PlaySound("Yx_WinStreak_Dissolve");
  if (level > 0) current->playDisappearAni();

  const WinStreakStep step = Streak().UpdateLevelInfo();
  if (counted) {
    SetText("Root/TopGroup/Levels/NumberText", Steps(Record().Level()));
    FindObj("Root/TopGroup/Levels/VFX_Hint_Stars_001")->SetActive(true);
  }
  const int to = Record().RobotCount() + (counted ? 1 : 0);
  Tweens::Int(robotCount + 1, to, 0.2f,
              Guard(this, [this](int shown) { SetText("Root/TopGroup/Players/NumberText", Players(shown)); }))
      .SetEase(Ease::OutQuint)
      .SetTarget(GetNode())
      .OnComplete(Guard(this, [this] { FindObj("Root/TopGroup/Players/VFX_Hint_Stars_001")->SetActive(true); }));
  ShowTips();
  if (step != WinStreakStep::Won) {
    FindObj("Text")->SetActive(true);
    FindObj("Root/ButtonClose")->SetActive(true);
    co_return;
  }
  co_await Seconds(MsSeconds(kPrizeMs));
  UIManager::Instance().OpenWindow(Streaks::UISuccess, true, {});
}

void UITileWinStreakMainController::Update() {
  _tick += Time::DeltaTime();
  if (_tick <= 1) return;
  _tick = 0;
  RefreshTimer();
}

void UITileWinStreakMainController::RefreshTimer() {
  if (!Streak().ShowActive()) return;
  const int64_t left = Streak().ChallengeLeftTime();
  SetText("Root/TopGroup/TimeGroup/TimeText", left < 1 ? Localized("UI_lava_finished") : TimeText(left));
}

void UITileWinStreakMainController::OnPlatformClick(int index) {
  const StorageWinStreakActivity& record = Record();
  const std::string text =
      index == record.Level() ? WithNumber("UI_lava_explain3", record.RobotCount() + 1) : Localized("UI_lava_explain2");
  _bubble->ShowTip(index, platList[index]->OwnNode(), text);
}

void UITileWinStreakMainController::OnFullScreenClose() {
  if (IsClosing()) return;
  CloseWithState(kHideState, [placement = placementId, quit = quitEnum, replay = isReply] {
    if (SceneFsm::Instance().GetCurrSceneType() != StatusType::Game) return;
    const StorageWinStreakActivity& record = Record();
    if (!record.EnterLevelResult() && replay) return LevelScreens::RestartLevel(quit);
    if (!record.EnterLevelResult() && !record.IsTryAgain())
      return LevelScreens::GoHome(placement, [quit] { LevelScreens::EndLevel(quit); });
    LevelDataModel::Instance().Victory_JumpHomeLogic(placement);
  });
}

void UITileWinStreakSuccessController::PrivateAwake() {
  OnClick("Root/ButtonClose", [this] { OnClose(); });
}

void UITileWinStreakSuccessController::OnOpenWindow(const Args&) {
  constexpr int kShownHeads = 5;
  SetText("Root/MiddleGroup/TGroup/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  // The prize is already in the wallet: it was paid with the step that won it.
  _winPrize = Streak().RewardCount();
  SetText("Root/MiddleGroup/CoinGroup/CoinText", std::to_string(_winPrize));
  _robotCount = Streak().RobotCount();
  SetText("Root/MiddleGroup/PlayersGroup/Text", WithNumber("&key.UI_lava_win1", _robotCount));
  const Ref<Node> model = FindObj("Root/MiddleGroup/PlayersGroup/Others/NameItemOther");
  model->SetActive(false);
  for (int i = 0; i < std::min(_robotCount, kShownHeads); ++i) {
    const Ref<Node> copy = model->Clone(model->Parent().Get());
    copy->SetActive(true);
    copy->Get<UIRobot_Tile>()->SetData(Streak().GetRobotPortraitId(i));
  }
  isCanClick = false;
  CallAfter(kLockedSeconds, Guard(this, [this] { isCanClick = true; }));
}

void UITileWinStreakSuccessController::OnClose() {
  if (!isCanClick || IsClosing()) return;
  isCanClick = false;
  StartRoutine(Leave());
}

Routine UITileWinStreakSuccessController::Leave() {
  constexpr int kFlyMs = 1100;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(Streaks::UIFlyCount);
  if (layout) {
    const Ref<Node> fly = layout->Instantiate(FindObj("Root/MiddleGroup/CoinGroup/fly").Get());
    fly->GetOrAdd<Store::UIStoreAddEffectItem_Tile>()->SetInfo(Streak().RewardId(), _winPrize);
  }
  co_await Seconds(MsSeconds(kFlyMs));
  const int rewardId = Streak().RewardId(), amount = _winPrize;
  CloseWithState(kHideState, [rewardId, amount] {
    if (SceneFsm::Instance().GetCurrSceneType() != StatusType::Game)
      CommonUtils::ShowReward({ResData(rewardId, amount)});
    const Ref<UIWindow> map = UIManager::Instance().GetOpenedWindowByPath(Streaks::UIMain);
    if (const auto controller = map ? map->OwnNode().Get<UITileWinStreakMainController>() : nullptr)
      controller->OnFullScreenClose();
  });
}

void UITileWinStreakQuitTipController::PrivateAwake() {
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
  SetActive(false);
}

void WinStreakButtonController::UpdateUI() {
  SetActive(Streak().ShowActive());
  StopTicking();
  if (!OwnNode().ActiveSelf()) return;
  StartTicking();
}

bool WinStreakButtonController::OnSecond() {
  UpdateTimer();
  return OwnNode().ActiveSelf();
}

void WinStreakButtonController::UpdateTimer() {
  Streaks& streak = Streak();
  SetActive(streak.ShowActive());
  const int64_t countDown = streak.GetCountDown();
  const bool running = streak.IsInChallenge() || streak.IsCanStartChallenge() || streak.IsCanStartInCurrentTurn();
  const bool showTime = !streak.CurrentTurnRewardState() && running && countDown > 0;
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime",
                 showTime ? TimeText(countDown) : Localized("&key.UI_lava_finished"));
}

void WinStreakButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Streaks& streak = Streak();
  if (!streak.ShowActive()) return;
  streak.CheckUpdateTurn();
  if (streak.IsInChallenge() || streak.CurrentTurnRewardState())
    streak.OpenUIMain(false);
  else
    streak.OpenUIWait();
  streak.BIOnClickIcon();
}

void RegisterWinStreakWindows() {
  RegisterWinStreakViews();
  RegisterComponents<UITileWinStreakController, UITileWinStreakHelpController, UITileWinStreakMatchController,
                     UITileWinStreakMainController, UITileWinStreakSuccessController, UITileWinStreakQuitTipController,
                     WinStreakButtonController>();
}

}  // namespace velmora

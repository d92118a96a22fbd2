/*
 * Shows the win-streak contest: the map, the windows around it, the heads and the lobby button,
 * all reading the state from Model and sharing one Source with the common win-streak parts. The
 * invitation starts a challenge and leads to the match window, which leads to the map. A completed
 * streak opens the success window, and closing that hands control back to the map, which then
 * leaves the level. If the lobby's chain of popups is waiting, the window at which this path ends
 * finishes its task: normally the map, or an earlier window when no map follows.
 */
#include "modes/triplematch/activities/winstreak/ws_windows.h"

#include <algorithm>
#include <utility>

#include "assets/resources_manager.h"
#include "economy/items/item_model.h"
#include "economy/profile/player_info.h"
#include "economy/utils/time_texts.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "engine/scene/component_class.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_bus.h"
#include "framework/utils/common_time.h"
#include "framework/utils/string_utils.h"
#include "liveops/winstreak/core/win_streak_parts.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/ads/banner_room.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::RcWinStreak {
namespace {

Model& Streak() { return Model::Instance(); }
UIManagerForRcOnly& Windows() { return UIManagerForRcOnly::Instance(); }
// Adds thousands separators, so 12000 reads 12,000.
std::string Grouped(int value) { return Format("{0:N0}", value); }
float MsSeconds(int milliseconds) { return static_cast<float>(milliseconds) / 1000; }

// Called while windows are being destroyed, so it asks whether the task system exists before
// touching it.
void FinishLobbyTask() {
  if (RcLobTaskSystem::HasInstance()) RcLobTaskSystem::Instance().FinishCurrentTask();
}

// Adapts Model to the interface that the shared map, match and success parts read. It keeps no
// state of its own and fetches the record on every call, so a contest that ends while a window is
// open gives 0 and false instead of leaving a stale pointer.
struct TMSource : WinStreakContestSource<Model> {
  StorageTMWinStreak* Record() { return Streak().Data(); }
  int Level() override { return Record() ? Record()->Level() : 0; }
  int EnterLevel() override { return Record() ? Record()->EnterLevel() : 0; }
  bool EnterLevelResult() override { return Record() && Record()->EnterLevelResult(); }
  int RobotCount() override { return Streak().RobotCount(); }
  bool IsValid() override { return Streak().IsValid(); }
  std::string TimeText(int64_t milliseconds) override { return CommonUtils3::FormatPropItemTime(milliseconds, true); }
  void PlaySound(std::string_view name) override { RcModel::Instance().PlaySound(name); }
  void OnResultShown(int enterLevel) override {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLavaIconPop, enterLevel, "main");
  }
  void OpenSuccess() override { UIChallengeSuccess::Open(); }
};

}  // namespace

// The source is created on first use and lives on after that, so the window members initialized
// from it can refer to it for as long as they exist.
WinStreakSource& Source() {
  static TMSource source;
  return source;
}

// The heads.

void UIMe::PrivateAwake() {
  _avatarImage = Find<Image>("Root/Mask/NameItemOne");
  _frameImage = Find<Image>("Root/Mask/Frame");
}

void UIMe::Start() {
  const auto& player = PlayerInfo::Model::Instance();
  if (_avatarImage) _avatarImage->SetSprite(ItemModel::Instance().GetItemSprite(player.Portrait(), true));
  if (_frameImage) _frameImage->SetSprite(ItemModel::Instance().GetItemSprite(player.PortraitFrame(), true));
}

void UIRobot::PrivateAwake() { _avatarImage = Find<Image>("Root/Mask/Image"); }

// Ids of 0 or less leave the current picture in place; the model returns -1 when there is no
// record.
void UIRobot::SetData(int itemId) {
  if (_avatarImage && itemId > 0) _avatarImage->SetSprite(ItemModel::Instance().GetItemSprite(itemId, true));
}

// The map.

void UIMain::Open(unsigned failReason) {
  // A map that is already open stays as it is, and the reason passed with the second call is
  // dropped.
  if (Windows().IsWindowOpened<UIMain>()) return;
  Windows().OpenWindow<UIMain>(kPath, std::make_shared<UIMainDataTmtm>(failReason));
}

const WinStreakMapTraits& UIMain::MapTraits() {
  using Tip = UItips_Tile;
  // Built on the first call, which comes from the initializer of the window's map member, and
  // shared by later windows.
  static const WinStreakMapTraits traits{.startStand = Vec3(-40, 0, 0),
                                         .platformStand = Vec3(0, -15, 0),
                                         .startLanding = Vec3(0, -15, 0),
                                         .platformLanding = Vec3(0, -15, 0),
                                         .closeTipPath = "Root/Text",
                                         .tips = {{{Tip::Right, -100, 180},
                                                   {Tip::Right, -100, 180},
                                                   {Tip::Left, 140, 180},
                                                   {Tip::Left, 140, 180},
                                                   {Tip::Right, -100, 180},
                                                   {Tip::Right, -100, 180},
                                                   {Tip::Left, 140, 170},
                                                   {Tip::Left, 100, 170},
                                                   {Tip::Right, 0, 150}}}};
  return traits;
}

void UIMain::PrivateAwake() {
  // This button only closes the map. ButtonClose below goes through OnCloseBtnClickedINGame, which
  // also leads out of a loaded level.
  SetClickListener("Root/TopGroup/CloseBtn", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/TopGroup/HelpBtn", [] { UIHelp::Open(); });
  SetClickListener("Root/ButtonClose", [this] { OnCloseBtnClickedINGame(); });
  _map.Bind(*this);
}

void UIMain::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  // Data of another type, or none, gives null here, and the close handler then takes 0 as the
  // reason.
  _uiDataTmtm = std::dynamic_pointer_cast<UIMainDataTmtm>(data);
  // Fitted before the map is shown, so that a jump starts on a path already scaled to the screen.
  FitPath();
  if (_map.Show()) StartRoutine(_map.PlayJump());
  HideItemBar();
  // Only a map opened outside the lobby makes room for a banner.
  const IFsmStateRc* state = RcFsmMainCtr::Instance().CurrentStateRc();
  if (state && state->TypeRc() != RcFsmStateEnum::TripleMatchLobby) StartRoutine(ShiftForBanner());
}

// Waits a frame before reading the window's height, and changes nothing when no banner can play at
// this placement.
Routine UIMain::ShiftForBanner() {
  co_await NextFrame();
  if (!AdSubSystem::Instance().CanPlayBannder(RcModel::kBannerPlacement)) co_return;
  const Ref<Node> root = FindObj("Root");
  if (!root || !root->GetRect()) co_return;
  RefitBannerRoom();
}

// The banner's room goes with the window's height, read again when a resize changes it.
void UIMain::RefitBannerRoom() {
  // Noted even when no room results, so the height that was tried is known.
  _bannerFor = OwnNode().GetRect() ? OwnNode().GetRect()->LocalRect().height : 0;
  const float h = BannerRoom(_bannerFor, {});
  if (h <= 0) return;
  // Only the difference from the room already made is applied, so repeated calls do not add up. A
  // first room of 100 moves both nodes up by 50 and takes 100 off their height, which for a
  // centered pivot lifts the foot and leaves the top edge where it was. A later room of 120 moves
  // them by 10 more and takes off another 20.
  const float more = h - std::exchange(_bannerRoom, h);
  for (const char* path : {"BG", "Root"}) {
    const Ref<Node> node = FindObj(path);
    const auto shifted = node ? node->GetRect() : nullptr;
    if (!shifted) continue;
    shifted->SetAnchoredY(shifted->AnchoredPosition().y + more / 2);
    shifted->SetSizeDelta(shifted->SizeDelta() - Vec2(0, more));
  }
}

void UIMain::FitPath() {
  const Ref<Node> root = FindObj("Root");
  const Ref<Node> path = FindObj("Root/PlatformGroup");
  const auto room = root ? root->GetRect() : nullptr;
  const auto rect = path ? path->GetRect() : nullptr;
  if (!room || !rect || rect->Height() <= 0) return;
  // Stored only once both rects are usable; until then the height differs from the root's and
  // Update tries again.
  _pathFor = room->Height();
  // The layout's scale is taken once, before the first fit. Reading it again later would return an
  // already shrunken value as the upper limit, and the path could not grow back on a taller
  // screen.
  if (!_pathScale) _pathScale = path->LocalScale().y;
  // The distance from the foot of the root to the middle of the path. With a root 1400 high and
  // the path at y -100 it is 600; a path 1500 high needs 750, so the scale becomes 0.8. With a
  // root 1800 high the ratio is 800 / 750, about 1.07, and a layout scale of 1 caps it at 1.
  const float below = room->Height() / 2 + rect->AnchoredPosition().y;
  const float fit = std::clamp(below / (rect->Height() / 2), 0.f, *_pathScale);
  path->SetLocalScale(Vec3(fit, fit, 1));
}

void UIMain::Update() {
  // The banner room goes first because it changes the height of Root, which the path check on the
  // next step compares and fits to.
  if (_bannerRoom > 0 && OwnNode().GetRect() && OwnNode().GetRect()->LocalRect().height != _bannerFor)
    RefitBannerRoom();
  if (const Ref<Node> root = FindObj("Root"); root && root->GetRect()->Height() != _pathFor) FitPath();
  // The countdown is redrawn a little over once a second, not every frame.
  _tick += Time::DeltaTime();
  if (_tick <= 1) return;
  _tick = 0;
  _map.RefreshTimer();
}

void UIMain::OnCloseBtnClickedINGame() {
  // Copied before the close, since the data belongs to this window. Nothing after the close reads
  // a member.
  const unsigned failReason = _uiDataTmtm ? _uiDataTmtm->failReason : 0;
  CloseWindowWithinUIMgr(true);
  IRcLevelCtl* level = RcSystem::LevelCtl;
  // Without a loaded level the map was opened from the lobby, and closing it is all there is to
  // do.
  if (!level) return;
  const StorageTMWinStreak* record = Streak().Data();
  if (record && record->EnterLevelResult()) {
    auto lobby = std::make_shared<FsmParamRcLob>();
    // The lobby gets its own level data object, so it does not depend on the level that is being
    // left.
    lobby->LastRcLevelData = std::make_shared<RcLevelData>(level->LevelData());
    RcSystem::ExitMatchGame(lobby, true, 0);
    return;
  }
  const IFsmStateRc* preview = RcFsmMainCtr::Instance().PreviewStateRc();
  // In this case the close ends here and no level-failed window is opened.
  if (preview && preview->TypeRc() == RcFsmStateEnum::TripleMatchLobby) return;
  // The level-failed window takes over, with the reason the level ended.
  IFRcFailController::Open(failReason);
}

void UIMain::OnDestroy() {
  UIWindowForRcOnlyController::OnDestroy();
  // Done on destruction and not in a button handler, so the chain goes on whichever way the map
  // was closed.
  FinishLobbyTask();
}

// The waiting window.

void UIWaitForRc::OpenS() { Windows().OpenWindow<UIWaitForRc>(kPath); }

void UIWaitForRc::PrivateAwake() {
  SetClickListener("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/BeginGroup/ContinueButton", [this] { OnStart(); });
}

void UIWaitForRc::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  HideItemBar();
  _waiting.Show(*this);
}

void UIWaitForRc::Update() { _waiting.Tick(Time::DeltaTime()); }

void UIWaitForRc::OnStart() {
  // The flag stops a second click from starting the challenge and opening the match window twice.
  if (!_waiting.CanStart() || isStart) return;
  // The challenge starts before its event is sent, so the level reported is read from the started
  // record.
  Streak().StartChallenge();
  Streak().BIStartChallenge();
  // Set before the close, because OnDestroy reads it to decide whether the chain is finished here
  // or handed on.
  isStart = true;
  CloseWindowWithinUIMgr(true);
  UIChallengeStart::Open();
}

void UIWaitForRc::OnDestroy() {
  UIWindowForRcOnlyController::OnDestroy();
  // After a start the map lets the chain go on.
  if (!isStart) FinishLobbyTask();
}

// The start window.

void UIChallengeStart::Open() { Windows().OpenWindow<UIChallengeStart>(kPath); }

void UIChallengeStart::PrivateAwake() {
  FindObj("Root/ButtomGroup/NameItemOne")->GetOrAdd<UIMe>();
  FindObj("Root/ButtomGroup/NameItemOther")->GetOrAdd<UIRobot>();
  FindObj("Root/Text")->SetActive(false);
  FindObj("Root/ButtonClose")->SetActive(false);
  SetClickListener("Root/ButtonClose", [this] {
    // The contest may have ended while the match was playing, so validity is asked at the click.
    // The answer is stored before the close because OnDestroy uses it to see whether a map takes
    // over the chain.
    _mapOpened = Streak().IsValid();
    CloseWindowWithinUIMgr(true);
    if (_mapOpened) UIMain::Open(0);
  });
}

void UIChallengeStart::OnDestroy() {
  UIWindowForRcOnlyController::OnDestroy();
  // A contest that ended while the robots were matched leads to no map, so the lobby's other popups go on from here.
  if (_holdsLobbyChain && !_mapOpened) FinishLobbyTask();
}

void UIChallengeStart::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  // The invitation that started the challenge left the chain waiting when the chain had popped it.
  _holdsLobbyChain = RcLobTaskSystem::HasInstance() && RcLobTaskSystem::Instance().InAnyTask();
  HideItemBar();
  // The hundred are the player and the 99 robots.
  SetText("Root/MiddleGroup/NumberText", "0/100");
  SetText("Root/TopGroup/PrizeGroup/NumberText", Grouped(Streak().RewardCnt()));
  FindObj("Root/MiddleGroup/VFX_Hint_Stars_001")->SetActive(false);
  const Ref<Node> me = FindObj("Root/ButtomGroup/NameItemOne");
  // Both heads start hidden, before the match routine takes over the window.
  FindObj("Root/ButtomGroup/NameItemOther")->SetActive(false);
  me->SetActive(false);
  me->SetAsLastSibling();
  StartRoutine(PlayWinStreakMatch(*this, Source()));
}

// The success window.

void UIChallengeSuccess::Open() { Windows().OpenWindow<UIChallengeSuccess>(kPath); }

void UIChallengeSuccess::PrivateAwake() {
  if (const Ref<Node> me = FindObj("Root/MiddleGroup/PlayersGroup/NameItemOne")) me->GetOrAdd<UIMe>();
  FindObj("Root/MiddleGroup/PlayersGroup/Others/NameItemOther")->GetOrAdd<UIRobot>();
  SetClickListener("Root/ButtonClose", [this] { OnClose(); });
}

void UIChallengeSuccess::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  HideItemBar();
  // The share is in the wallet already: it was paid with the win that ended the challenge.
  _winPrize = Streak().RewardCount();
  _robotCount = Streak().RobotCount();
  ShowWinStreakSuccess(*this, Source(), _winPrize);
  // The close button does not react for the first 1.5 seconds, so a leftover tap cannot skip the
  // window. OnClose checks the same state before it acts.
  if (const auto button = FindObj("Root/ButtonClose")->Get<Button>()) button->SetInteractable(false);
  CallAfter(1.5f, Guard(this, [this] {
              if (const auto close = FindObj("Root/ButtonClose")->Get<Button>()) close->SetInteractable(true);
            }));
}

void UIChallengeSuccess::OnClose() {
  const auto button = FindObj("Root/ButtonClose")->Get<Button>();
  if (!button || !button->Interactable()) return;
  // Locked again at once, so that a second click during the wait in Leave cannot start another
  // fly-out and another close.
  button->SetInteractable(false);
  StartRoutine(Leave());
}

Routine UIChallengeSuccess::Leave() {
  // The flying cash is only for show. If its layout cannot be loaded, the window still waits and
  // closes as usual.
  if (const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kFlyCount)) {
    const Ref<Node> fly = layout->Instantiate(FindObj("Root/MiddleGroup/CoinGroup/fly").Get());
    fly->GetOrAdd<Store::UIStoreAddEffectItem_Tile>()->SetInfo(Model::kCash, _winPrize);
  }
  // 1100 milliseconds become 1.1 seconds, which leaves the effect time to play before the window
  // goes.
  co_await Seconds(MsSeconds(1100));
  CloseWindowWithinUIMgr(true);
  // The map underneath finishes the exit: with the level still loaded and its result a win, it
  // goes back to the lobby. Without an open map there is nothing further to leave.
  if (const Ref<UIMain> map = Windows().GetOpenedWindow<UIMain>()) map->OnCloseBtnClickedINGame();
}

// The help window.

void UIHelp::Open() { Windows().OpenWindow<UIHelp>(kPath); }

void UIHelp::PrivateAwake() {
  HideItemBar();
  SetText("Root/MiddleGroup/RGroup/Text",
          LocalizationManager::FormatCSharp(Localized("UI_lava_rules3"), {Grouped(Streak().RewardCnt())}));
  SetClickListener("Root/ButtonClose", [this] {
    if (const auto animator = Get<Animator>()) animator->Play("disappear");
    CloseWindowWithinUIMgr(true);
  });
}

// The entrance.

Activity::ActivityModel& UIEntrance::EntranceModel() { return Streak(); }

void UIEntrance::Prepare(Node& entrance) { entrance.SetActive(Streak().IsUnlocked()); }

void UIEntrance::Awake() {
  UIEntranceBase::Awake();
  fill = Find<Image>("Root/Icon/schedule");
  // Registered from Awake to OnDestroy, so a disabled entrance still hears refreshes. OnDestroy
  // has to unregister the same object and method, or the bus would keep calling a destroyed
  // entrance.
  Wardell::EventBus::Register<EventRefreshTMWinStreak>(Bind(this, &UIEntrance::OnRefresh));
}

// Time passes without any event, so both displays are brought up to date whenever the entrance is
// shown again.
void UIEntrance::OnEnable() {
  UpdateTime();
  UpdateProgress();
}

void UIEntrance::OnDestroy() {
  UIEntranceBase::OnDestroy();
  Wardell::EventBus::Unregister<EventRefreshTMWinStreak>(Bind(this, &UIEntrance::OnRefresh));
}

void UIEntrance::OnRefresh(const EventRefreshTMWinStreak&) {
  if (CtlCenterModel::HasInstance()) CtlCenterModel::Instance().UpdateEntrances({Model::EventName});
  UpdateTime();
  UpdateProgress();
}

bool UIEntrance::IsActivityInReward(bool) { return Streak().IsActivityInReward(true); }

void UIEntrance::UpdateTime() {
  Model& streak = Streak();
  if (!_countDownTxt || !streak.IsValid()) return;
  const int64_t left = streak.GetCountDown();
  // The time is shown only while a challenge runs or can still be started. A turn with hours left
  // but no challenge to start therefore reads as finished, as does one whose reward state is set.
  const bool open = streak.IsInChallenge() || streak.IsCanStartChallenge() || streak.IsCanStartInCurrentTurn();
  if (!streak.CurrentTurnRewardState() && open && left > 0) {
    _countDownTxt->SetText(CommonUtils::FormatLongToTimeStr(left));
  } else {
    _countDownTxt->SetText(Localized("&key.UI_lava_finished"));
  }
}

float UIEntrance::Fill() {
  Model& streak = Streak();
  // Progress counts only while the last result is a win. Three won levels fill 0.1 + 0.8 * 3 / 7,
  // about 0.44; without a win the ring drops to 0.1 even if the record still holds a level.
  const float p = streak.EnterLevelResult() ? std::clamp(streak.CurrentProgress(), 0.f, 1.f) : 0.f;
  return 0.1f + (0.9f - 0.1f) * p;
}

void UIEntrance::UpdateProgress() {
  if (fill && Streak().IsValid()) fill->SetFillAmount(Fill());
}

void UIEntrance::OnClick() {
  Model& streak = Streak();
  if (!streak.IsValid()) return;
  if (streak.IsInChallenge() || streak.CurrentTurnRewardState())
    UIMain::Open(0);
  else
    UIWaitForRc::OpenS();
  streak.BIOnClickIcon();
}

// A new component class in this activity needs its own line here, under a name that no other class
// uses.
void RegisterWindows() {
  RegisterWinStreakParts();
  RegisterComponent<UIMe>("RcWinStreak.UIMe");
  RegisterComponent<UIRobot>("RcWinStreak.UIRobot");
  RegisterComponent<UIMain>("RcWinStreak.UIMain");
  RegisterComponent<UIWaitForRc>("RcWinStreak.UIWaitForRc");
  RegisterComponent<UIChallengeStart>("RcWinStreak.UIChallengeStart");
  RegisterComponent<UIChallengeSuccess>("RcWinStreak.UIChallengeSuccess");
  RegisterComponent<UIHelp>("RcWinStreak.UIHelp");
  RegisterComponent<UIEntrance>("RcWinStreak.UIEntrance");
}

}  // namespace velmora::RcWinStreak

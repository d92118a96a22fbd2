/*
 * Drives the rank contest's windows: the invitation, the standings, the help, the failed-level
 * window and the rows of the board. The contest's own state stays in the manager reached through
 * Contest(); the windows read it when they draw and poll it once a second for their countdowns. A
 * standings row travels from the manager's record through UIRankingItemController to two group
 * controllers, of which the visible one draws it. When a reward window closes, the standings
 * window sends an event that makes the visible rows draw themselves again.
 */
#include "liveops/rank/rank_windows.h"

#include "account/login/account_manager.h"
#include "assets/resources_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/reward_preview_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/input/pointer_listeners.h"
#include "engine/layout/layout.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/core/activities/activity_clock.h"
#include "liveops/rank/rank_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Sent by the standings window once it is back after a reward, and heard by each row group, so the
// box can change from locked to opened without rebuilding the board.
constexpr char kRewardChanged[] = "UIRankRewardChanged";

ActivityRankManager& Contest() { return ActivityRankManager::Instance(); }
void Click() { AudioManager::Instance().PlaySound("sfx_button_m"); }

std::string TimeText(int64_t milliseconds) { return CommonUtils::FormatLongToTimeStr(milliseconds); }

}  // namespace

void UIPopupRankingFirstController::PrivateAwake() {
  OnClick("Root/WindowsGroup/CloseButton", [this] { OnCloseClick(); }, false);
  OnClick("Root/WindowsGroup/ButtonsGroup/ReplayButton", [this] { OnJoinRankClick(); }, false);
}

void UIPopupRankingFirstController::OnOpenWindow(const Args&) {
  StartRoutine(Tick());
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::CollectionRank, CommonOpsEventAction::ShowEntry,
                                               Contest().ActivityId, {"panel"});
}

// Now plus the time left stays constant while one run counts down: 1,000,000 + 60,000 and, ten
// seconds later, 1,010,000 + 50,000 both give 1,060,000. A sum more than five seconds past the
// first one therefore means another run, while smaller differences between readings are ignored.
Routine UIPopupRankingFirstController::Tick() {
  // What the invitation shows belongs to its run: once the next starts, which a clock moved far ahead may bring
  // between two seconds, the window leaves for the entrance, which shows that one.
  constexpr int64_t kLaterRunMs = 5000;
  const auto endOfRun = [] { return static_cast<int64_t>(ActivityClock::Now()) + Contest().GetActivityLeftTime(); };
  const int64_t end = endOfRun();
  while (Contest().GetActivityLeftTime() > 0) {
    if (endOfRun() > end + kLaterRunMs) {
      CloseWindowWithinUIMgr(true);
      co_return;
    }
    SetText("Root/WindowsGroup/TimeGroup/TextTime", Contest().GetActivityLeftTimeString());
    co_await Seconds(1);
  }
  // The contest has ended while the invitation stayed open: it says so, and offers no joining.
  SetText("Root/WindowsGroup/TimeGroup/TextTime", Localized("UI_bp_end"));
  Child("Root/WindowsGroup/ButtonsGroup/ReplayButton")->SetActive(false);
  while (Contest().GetActivityLeftTime() <= 0) co_await Seconds(1);
  // Reached only when there is time left again, which means that a new run has begun and this
  // invitation no longer describes it.
  CloseWindowWithinUIMgr(true);
}

void UIPopupRankingFirstController::OnCloseClick() {
  // The exchange sets the flag and returns its old value, so only the first click passes. Closing
  // and joining share the flag, which keeps a click during the closing animation from starting the
  // other action.
  if (std::exchange(_closing, true)) return;
  Click();
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::DisAppear, "",
                                          Guard(this, [this] { CloseWindowWithinUIMgr(true); }), false));
}

void UIPopupRankingFirstController::OnJoinRankClick() {
  // The time is tested first on purpose: when the contest has ended, the short circuit leaves
  // _closing false and the close button still works.
  if (Contest().GetActivityLeftTime() <= 0 || std::exchange(_closing, true)) return;
  Click();
  // Joining and crediting both happen before the animation starts, so neither depends on its
  // callback being reached.
  Contest().JoinRank();
  Contest().GiveInfinityEnergy();
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::DisAppear, "",
                                          Guard(this,
                                                [this] {
                                                  CloseWindowWithinUIMgr(true);
                                                  Contest().ShowInfinityEnergy();
                                                }),
                                          false));
  // Asked after JoinRank, so the event reflects the state that joining left behind.
  if (Contest().IsRankEnable()) {
    GameBIManager::Instance().SendCommonOpsEvent(
        CommonOpsEventType::CollectionRank, CommonOpsEventAction::Play, Contest().ActivityId,
        {"panel", std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx())});
  }
}

void UIPopupRankingMainController::PrivateAwake() {
  _itemTemplate = ResourcesManager::Instance().LoadResource<Layout>(Contest().RankListItem());
  _content = FindObj("Root/WindowsGroup/BottomGroup/ScrollViewDaily/Viewport/Content");
  OnClick(
      "Root/WindowsGroup/HelpButton",
      [] {
        Click();
        UIManager::Instance().OpenSaffrelWindow(Contest().RankHelpUI(), UIWindowType::PopupTip);
      },
      false);
  OnClick("Root/WindowsGroup/CloseButton", [this] { OnCloseClick(); }, false);
  // A separate row outside the scrolling list that repeats the player's own standing. The layout
  // may lack it, so each use checks for null.
  _me = FindObj("Root/WindowsGroup/MeRank/UIRankingItem");
  if (_me) _me->GetOrAdd<UIRankingItemController>();
}

void UIPopupRankingMainController::OnOpenWindow(const Args&) {
  StartRoutine(Tick());
  Refresh();
  const StorageRankData& record = Contest().RankDataStorange();
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::CollectionRank, CommonOpsEventAction::Progress,
                                               Contest().ActivityId,
                                               {std::to_string(record.TotalScore()), std::to_string(record.Rank())});
}

Routine UIPopupRankingMainController::Tick() {
  const std::string completed = LocalizationManager::Instance().GetLocalizedString("UI_main_map_completed");
  for (;;) {
    // Widened before multiplying, since the product of a 32-bit int would overflow above 2,147,483
    // seconds, about 24.8 days. Asking for the time also lets the manager mark the contest over,
    // so this poll does more than feed the label.
    const int64_t left = static_cast<int64_t>(Contest().GetRankCoolTime()) * 1000;
    SetText("Root/WindowsGroup/TimeGroup/TextTime", left < 1 ? completed : TimeText(left));
    co_await Seconds(1);
  }
}

// Rows are pooled: all are hidden, then reused by index, and new ones are made only when the board
// is longer than before. With five rows made and a board of three, the first three come back and
// two stay hidden. Rows follow the list's order, while the place shown comes from each record.
void UIPopupRankingMainController::Refresh() {
  for (const Ref<Node>& item : _items) item->SetActive(false);
  const auto& board = Contest().RankDataStorange().PlayerList();
  for (int i = 0; i < board.Count(); ++i) {
    // The index grows by one, so the pool is never more than one row short here and a single copy
    // is enough.
    if (static_cast<int>(_items.size()) < i + 1) {
      if (!_itemTemplate || !_content) return;
      const Ref<Node> copy = _itemTemplate->Instantiate(_content.Get());
      copy->GetOrAdd<UIRankingItemController>();
      _items.push_back(copy);
    }
    // Must come before Refresh, because a row group draws nothing while it is inactive in the
    // hierarchy.
    _items[i]->SetActive(true);
    _items[i]->Get<UIRankingItemController>()->Refresh(board[i]);
    if (board[i]->IsMe() && _me) _me->Get<UIRankingItemController>()->Refresh(board[i]);
  }
}

void UIPopupRankingMainController::Start() { StartRoutine(AfterStart()); }

Routine UIPopupRankingMainController::AfterStart() {
  constexpr float kDelaySeconds = 0.6f;
  co_await Seconds(kDelaySeconds);
  Contest().CheckOrPopupHelp();
  // _func is optional. An empty result leaves the standings open as they are; otherwise the window
  // steps aside for the rewards.
  if (_func) OnRewardShow(_func(false));
}

void UIPopupRankingMainController::OnRewardShow(const ResList& rewards) {
  if (rewards.empty()) return;
  // The rewards are captured by value, because the callback runs after the animation, when the
  // referenced list may be gone. The window is only hidden, not closed, so that OnRewardHide can
  // bring it back.
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::DisAppear, "",
                                          Guard(this,
                                                [this, rewards] {
                                                  OwnNode().SetActive(false);
                                                  CommonGetRewardController::Show(
                                                      rewards, Bind(this, &UIPopupRankingMainController::OnRewardHide));
                                                }),
                                          false));
}

void UIPopupRankingMainController::OnRewardHide() {
  // The node has to be active before the event goes out, since inactive rows ignore it. The event
  // waits for the end of the animation, so the box changes once the window has fully returned.
  OwnNode().SetActive(true);
  StartRoutine(CommonUtils::PlayAnimation(
      Get<Animator>(), UIAnimationConst::Appear, "",
      [] { Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(kRewardChanged); }, false));
}

void UIPopupRankingMainController::OnCloseClick() {
  if (std::exchange(_closing, true)) return;
  Click();
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::DisAppear, "",
                                          Guard(this, [this] { CloseWindowWithinUIMgr(true); }), false));
}

void UIRankingHelpController::PrivateAwake() {
  OnClick(
      "Root/WindowsGroup/Button",
      [this] {
        Click();
        StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::DisAppear, "",
                                                Guard(this, [this] { CloseWindowWithinUIMgr(true); }), false));
      },
      false);
}

void UIRankingFailedController::InitView() {
  _closeButton = OnClick("Root/WindowsGroup/BG/CloseButton", [this] { OnBtnClose(); });
  _replayButton = OnClick("Root/WindowsGroup/BG/ButtonsGroup/ReplayButton", [this] { OnBtnReplay(); });
  _replayButton->SetInteractable(true);
  _lobbyButton = OnClick("Root/WindowsGroup/BG/ButtonsGroup/ExitButton", [this] { OnExitClick(); });
  FindObj("Root/WindowsGroup/BG/Text")->SetActive(true);
}

void UIRankingFailedController::RefreshView() {
  // Without a level runtime the score is shown as 0.
  const auto runtime = LevelDataModel::Instance().LevelRuntime;
  SetText("Root/WindowsGroup/BG/Text", CommonUtils::FormatNumber(runtime ? runtime->RankScore : 0));
}

// Takes the same way out as the exit button, after locking itself against a second press.
void UIRankingFailedController::OnBtnReplay() {
  _replayButton->SetInteractable(false);
  OnExitClick();
}

void UIRankingFailedController::OnExitClick() {
  // The quit reason is copied into the callback, so that it need not read a member of the window
  // being closed.
  Close([quit = quitEnum] { LevelDataHelper::ShowGameFailedUI(quit, FailUIEnum::ActivityRank, false); });
}

void UIRankingItemController::Awake() {
  Child("Root/MeGroup")->GetOrAdd<UIRankingGroupItemController>();
  Child("Root/RankGroup")->GetOrAdd<UIRankingGroupItemController>();
}

void UIRankingItemController::Refresh(const std::shared_ptr<StorageRankPlayerData>& row) {
  const bool mine = row->IsMe();
  const Ref<Node> me = Child("Root/MeGroup"), others = Child("Root/RankGroup");
  // Visibility is set before the rows are passed on: the group left inactive keeps the data but
  // skips drawing.
  me->SetActive(mine);
  others->SetActive(!mine);
  me->Get<UIRankingGroupItemController>()->Refresh(row);
  others->Get<UIRankingGroupItemController>()->Refresh(row);
}

void UIRankingGroupItemController::Awake() {
  for (const char* medal : {"LeftGroup/First", "LeftGroup/Second", "LeftGroup/Third"}) {
    if (const Ref<Node> node = Find(medal)) {
      node->SetActive(false);
      _rankingList.push_back(node);
    }
  }
  // May fire before a row has been assigned, which RefreshRankInfo tolerates. OnDestroy removes
  // the handler with the same target and method, so the two calls must stay matched.
  Game::EventManager::Instance().UIEvtDispatcher().AddEvent(kRewardChanged,
                                                            Bind(this, &UIRankingGroupItemController::RefreshRankInfo));
  Child("RightGroup/BoxPoint")->GetOrAdd<PointerListener>()->onDown +=
      Guard(this, [this](const PointerEvent&) { OnPointerOpen(); });
}

void UIRankingGroupItemController::OnDestroy() {
  Game::EventManager::Instance().UIEvtDispatcher().RemoveEvent(
      kRewardChanged, Bind(this, &UIRankingGroupItemController::RefreshRankInfo));
}

void UIRankingGroupItemController::Refresh(const std::shared_ptr<StorageRankPlayerData>& row) {
  _playerData = row;
  _resDatas = Contest().GetResDatas(*row);
  RefreshRankInfo();
}

void UIRankingGroupItemController::RefreshRankInfo() {
  if (!OwnNode().ActiveInHierarchy() || !_playerData) return;
  const StorageRankPlayerData& row = *_playerData;
  Lobby::SetText(OwnNode(), "LeftGroup/RankList/RankingText", std::to_string(row.Rank()));
  Lobby::SetText(OwnNode(), "LeftGroup/NameText", row.PlayerName());
  Lobby::SetText(OwnNode(), "RightGroup/PointText", CommonUtils::FormatNumber(row.Score()));
  const bool box = row.Rank() == 1;
  // Only the player's own row can show an opened box; a robot in first place keeps the lock.
  const bool opened = row.IsMe() && Contest().RankDataStorange().HasRankReward();
  Child("RightGroup/BoxPoint")->SetActive(box);
  Child("RightGroup/BoxPoint/Root/Lock")->SetActive(box && !opened);
  Child("RightGroup/BoxPoint/Root/UnLock")->SetActive(box && opened);
  for (const Ref<Node>& medal : _rankingList) medal->SetActive(false);
  // The medals found in the layout set the range. With three, place 2 lights index 1 and hides the
  // number, while place 4 shows the number. The lower bound keeps place 0 from indexing at -1.
  const bool medal = row.Rank() >= 1 && row.Rank() <= static_cast<int>(_rankingList.size());
  if (medal) _rankingList[row.Rank() - 1]->SetActive(true);
  Child("LeftGroup/RankList")->SetActive(!medal);
  if (!row.IsMe()) return;
  const auto& profile = *StorageManager::GetStorage<StorageCommon>();
  // Replaces the name written above from the record: the player sees the Facebook name when an
  // account is bound, and otherwise a localized label.
  Lobby::SetText(OwnNode(), "LeftGroup/NameText",
                 AccountManager::Instance().HasBindFacebook()
                     ? profile.FacebookName()
                     : LocalizationManager::Instance().GetLocalizedString("UI_game_rank_Me"));
}

void UIRankingGroupItemController::OnPointerOpen() {
  if (_resDatas.empty()) return;
  RewardPreviewController::ShowTip({.rewards = _resDatas, .node = Child("RightGroup/BoxPoint"), .OffsetY = -30});
}

void RegisterRankWindows() {
  RegisterComponents<UIPopupRankingFirstController, UIPopupRankingMainController, UIRankingHelpController,
                     UIRankingFailedController, UIRankingItemController, UIRankingGroupItemController>();
}

}  // namespace velmora

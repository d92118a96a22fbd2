/*
 * Runs what follows a return to the lobby: the winnings, the guides, the reward for a linked
 * account, then the popups. BackHome and BackHomeForSM are coroutines over the same steps; the
 * first walks the popup checks in PopUIViewLogicNew, the second reads UIManager's own queue. The
 * walk is steered from outside through two flags shared by the whole file, so two walks at once
 * would disturb each other. Input is switched off and on between steps, and a step that needs a
 * tap has to switch it on itself.
 */
#include "app/backhome/back_home_control.h"

#include <memory>

#include "account/login/account_manager.h"
#include "account/progress/conflict_windows.h"
#include "app/guide/guide_sub_system.h"
#include "app/home_popups.h"
#include "app/ports.h"
#include "app/scene_port.h"
#include "configs/global_config_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/common_rewards.h"
#include "engine/scene/engine.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_group_system.h"
#include "services/deep_link_model.h"
#include "services/new_event_model.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora::BackHomeControl {
namespace {

constexpr float kSettleSeconds = 0.3f;

// Makes the popup walk end at its next check. A new walk clears it as it starts.
bool breakTaskList = false;
// While this is set the walk waits before trying the next popup.
bool isFlyReward = false;

void EnableInput(bool enable) { UIRoot::Instance().SetEnableEventSystem(enable); }

bool IsShowingGuide() { return GuideSubSystem::Instance().IsShowingGuide(); }

void AnnounceArrival() {
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_GAME_BACKHOMED);
}

// The order of the list is the order in which popups are tried, with the coupon first in both
// cases. On entering home the names in kGameStartPopups set the rest, and a name without a check
// is passed over; otherwise the filled checks all join.
std::vector<Callback<bool()>> PopupChecks(bool isEnterHome) {
  std::vector<Callback<bool()>> checks = {[] { return DeepLinkModel::Instance().GiveCoupon(); }};
  if (!isEnterHome) {
    std::ranges::copy(backHomePopups.Filled(), std::back_inserter(checks));
    return checks;
  }
  for (const std::string_view name : kGameStartPopups) {
    if (const auto* check = backHomePopups.Find(name)) checks.push_back(*check);
  }
  return checks;
}

// False when the account's reward is an empty list.
bool ShowBindingReward(std::string_view setting, ItemChangeReason reason, std::string_view title, Action<> onClaimed) {
  const ResList rewards = ResData::ParseList(GlobalConfigManager::Instance().GetGlobalConfigNumberValue(setting));
  if (rewards.empty()) return false;
  // The player has to tap the reward window, and BackHome may have left input off.
  EnableInput(true);
  const auto window = CommonUtils::ShowRewardUpdate(rewards, reason, onClaimed);
  if (window) window->SetTitle(title);
  // The caller waits for the claim only on true; without a window onClaimed would not be called.
  return window != nullptr;
}

void ShowLobbyGroups(bool show) {
  using enum LobbyPort::Group;
  for (const auto group : {Main_Top, Main_Bottom, Main_Group, Der_Select, BackTileHomeBtn, HomeButtonPar})
    lobby->AnimShow(group, show && group != Der_Select);
}

void ReportRoomComplete(int roomId, int receivedNodes) {
  GameBIManager& analytics = GameBIManager::Instance();
  analytics.SendRoomCompleteThirdBI(homeRoom->GetCurrRoomIndex());
  analytics.SendDecoEventCompleteRoom(roomId);
  analytics.SendHomeGameEvent(GameEventType::GameEventHomeFinish, roomId, "0", receivedNodes);
}

void CelebrateRoom(int roomId, int receivedNodes, Action<> animEnd, bool isDec) {
  if (!isDec) ShowLobbyGroups(false);
  // Remembered so that the end of the animation restores what it found instead of simply switching
  // input on.
  const bool hadInput = UIRoot::Instance().EnableEventSystem();
  EnableInput(false);
  homeRoom->FocusOff();
  // The callback runs when this function may have long returned, so it captures copies.
  homeRoom->PlayRoomAnim(roomId, [=] {
    // RoomDecorationBoxLogic reads this mark and does not celebrate the room again. It is set at
    // the end, so an animation cut short leaves the room unmarked.
    if (const auto room = StorageManager::GetStorage<StorageHome>()->RoomData().ValueOr(roomId))
      room->SetIsPlayAnim(true);
    EnableInput(hadInput);
    if (const int next = homeRoom->GetNextRoomChapter(roomId); next > 0)
      UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupUnlockRoom, {next});
    if (!isDec) ShowLobbyGroups(true);
    animEnd();
    ReportRoomComplete(roomId, receivedNodes);
  });
}

}  // namespace

void BackHomeLogic() { CoroutineManager::Run(BackHome()); }

void BackHomeLogicForSM() { CoroutineManager::Run(BackHomeForSM()); }

Routine BackHome() {
  lobby->UpdateAuixControllers();
  EnableInput(false);
  co_await Seconds(kSettleSeconds);
  ResList won = UserData::Instance().GetWinResData().Values();
  co_await AnimShowLogic(won);
  // Emptied after the showing, so the next return does not show the same winnings again.
  UserData::Instance().ClearWinResData();
  co_await GuideLogic();
  co_await BuildAccountReward();

  AnnounceArrival();
  // GuideLogic may have switched input on. It stays off through the pause, until the walk or the
  // end of this routine restores it.
  EnableInput(false);
  co_await Seconds(kSettleSeconds);
  co_await PopUIViewLogicNew(/*isEnterHome=*/false);
  // GuideLogic hides the bubbles for a guide; they must not come back while it is showing.
  if (!IsShowingGuide()) lobby->UpdateBubbles();
  EnableInput(true);
}

Routine BackHomeForSM() {
  constexpr float kBeforePopupsSeconds = 0.8f;

  lobby->UpdateAuixControllers();
  lobby->UpdateWeeklyChallenge();
  UIManager::Instance().OpenWindow(SMUINameConst::UIRaycastMask);
  // The mask and this state belong together: both ways out of the routine have to undo the two of
  // them.
  UIManager::Instance().SetAnimShowingState(true);
  co_await Seconds(kSettleSeconds);
  ResList won = UserData::Instance().GetWinResDataForSM().Values();
  co_await AnimShowLogic(won);
  UserData::Instance().ClearWinResData();
  UserData::Instance().ClearWinResDataForSM();
  if (!sceneFlow->InHome()) {
    // The player went into a level from a claim left waiting: the rest belongs to a home no longer shown.
    UIManager::Instance().CloseWindow(SMUINameConst::UIRaycastMask);
    UIManager::Instance().SetAnimShowingState(false);
    co_return;
  }
  co_await GuideLogic();
  co_await BuildAccountReward();

  AnnounceArrival();
  co_await Seconds(kBeforePopupsSeconds);
  UIManager::Instance().CloseWindow(SMUINameConst::UIRaycastMask);
  UIManager::Instance().SetAnimShowingState(false);
  EnableInput(true);
  // Waits for the coupon to be closed, so that the queued windows do not open over it.
  co_await GiveClaimedCoupon();
  co_await UIManager::Instance().ReadPopUIWindows();
  if (!IsShowingGuide()) lobby->UpdateBubbles();
  EventDispatcher::Instance().DispatchEvent(EventEnum::ON_BACK_MAIN_HOME);
}

Routine PopUIViewLogicNew(bool isEnterHome) {
  constexpr int kMostPopups = 5;

  if (IsShowingGuide()) co_return;
  breakTaskList = false;
  // Counts popups that opened; a check that declines costs nothing. If seven of twelve checks
  // would open one, the walk ends after the fifth.
  int budget = kMostPopups;
  bool opened = false;
  // A stopped walk forgets any flight, so that the next walk does not wait for it.
  const auto stopped = [&] {
    // After the last popup of the budget the walk does not wait for it to close, unlike between
    // popups.
    const bool stop = breakTaskList || budget == 0 || !sceneFlow->InHome();
    if (stop) isFlyReward = false;
    return stop;
  };
  // Open views hold the walk only if its own last check opened one, so a window from elsewhere
  // does not delay the first popup.
  const auto busy = [&] { return isFlyReward || (opened && !UIManager::Instance().PopViewEmpty()); };
  co_await EndOfFrame();

  for (const Callback<bool()>& tryShow : PopupChecks(isEnterHome)) {
    if (busy()) {
      while (busy() && !stopped()) co_await EndOfFrame();
      // The call in the loop may have cleared isFlyReward, but what made it stop still holds, so
      // asking again gives the same answer.
      if (stopped()) co_return;
      // No tap may slip in between two popups.
      EnableInput(false);
      co_await EndOfFrame();
      co_await EndOfFrame();
    }
    EnableInput(true);
    if (stopped()) co_return;
    opened = tryShow();
    if (opened) --budget;
  }
  lobby->UpdateBubbles();
}

Routine GiveClaimedCoupon() {
  // Shared with the callback, which may run after this routine has ended because the player left
  // home.
  const auto closed = std::make_shared<bool>(false);
  if (!DeepLinkModel::Instance().GiveCoupon([closed] { *closed = true; })) co_return;
  EnableInput(true);
  while (!*closed && sceneFlow->InHome()) co_await NextFrame();
}

// Besides ending the walk this drops the views still queued. BreakPopQueue leaves the queue and a
// flight alone.
void BreakTaskList() {
  breakTaskList = true;
  isFlyReward = false;
  UIManager::Instance().ClearPopView();
}

void BreakPopQueue() { breakTaskList = true; }

void SetFlyRewardState(bool flying) { isFlyReward = flying; }

// The walk clears breakTaskList by itself but not isFlyReward, which would hold it up if left set.
void Restart() {
  breakTaskList = false;
  isFlyReward = false;
}

Routine GuideLogic() {
  if (CheckMainGuide()) {
    EnableInput(true);
    lobby->HideBubbles();
  } else {
    EventDispatcher::Instance().DispatchEvent(EventEnum::BackHomeStep, {"guide"});
  }
  co_return;
}

// Goes through the guides in order, and the first unfinished one that applies decides. True means
// the guide chain claims this return, even where no guide was started; GuideLogic then hides the
// bubbles.
bool CheckMainGuide() {
  using enum GuideTrigger;
  GuideSubSystem& guides = GuideSubSystem::Instance();
  const int played = StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount();
  const LobbyView view = lobby->View();
  DebugUtil::Log("---> 回到大厅，检查引导链：当前quorra主线关卡达到：{0}", played);

  if (!guides.isFinished(AsmrEnter)) {
    if (view != LobbyView::Home) return true;
    // With 0 or 1 levels played the guide starts. From 2 on, both Asmr guides are marked as
    // finished instead, and Deco1 gets its turn at the next call.
    if (played < 2) return guides.Trigger(AsmrEnter);
    guides.SetGuideFinish(AsmrEnter);
    guides.SetGuideFinish(AsmrEnter2);
    return true;
  }
  // Until Deco1 is finished nothing below is reached. It starts in the room view; elsewhere the
  // return is claimed without a guide.
  if (!guides.isFinished(Deco1)) {
    if (view == LobbyView::Room) guides.Trigger(Deco1);
    return true;
  }
  if (!guides.isFinished(AsmrEnter2) && played == 1) {
    if (view != LobbyView::Room) lobby->OnForceBackToMainHome();
    guides.Trigger(AsmrEnter2);
    lobby->RefrshAsmrReminder(false);
    return true;
  }
  // Applies at exactly two played levels; at any other count the room guides get their turn.
  if (!guides.isFinished(DecoBtn) && played == 2) {
    if (view == LobbyView::Room) return true;
    // Its button is on the tile home: another game's home keeps its popups, and the guide waits for the tile tab.
    if (view == LobbyView::SMHome || view == LobbyView::TMHome) return false;
    return CheckDecorationGuide();
  }
  return collectRoomGuides->CheckOrExecuteOpenRoomGuide();
}

bool CheckDecorationGuide() {
  GuideSubSystem& guides = GuideSubSystem::Instance();
  const int played = StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount();
  // Repeats the chain's conditions so that the function also holds when called by itself, and adds
  // that no other guide may be showing.
  if (guides.IsShowingGuide() || guides.isFinished(GuideTrigger::DecoBtn) || played != 2) return false;
  guides.Trigger(GuideTrigger::DecoBtn);
  lobby->RefrshAsmrReminder(false);
  return true;
}

Routine BuildAccountReward() {
  StorageHome* home = StorageManager::FindStorage<StorageHome>();
  if (IsShowingGuide() || !home) co_return;
  const int firstLevel = GlobalConfigManager::Instance().GetNumValue("buildAccountRewardLevel");
  // Below this level nothing is marked, so the reward is still due on a later return.
  if (LevelGroupSystem::Instance().GetPassedLevelCount() < firstLevel) co_return;

  const auto claimed = std::make_shared<bool>(false);
  const Action<> onClaimed = [claimed] { *claimed = true; };
  // Stays false when no reward window opened, and then there is no claim to wait for.
  bool shown = false;
  if (AccountManager::Instance().HasBindApple()) {
    if (home->BuildReward_Apple()) co_return;
    // Marked before the window opens, so a later return does not offer the reward again.
    home->SetBuildReward_Apple(true);
    shown |= ShowBindingReward("link_apple_reward", ItemChangeReason::BindApple, "UI_apple_bind_reward", onClaimed);
  }
  if (AccountManager::Instance().HasBindFacebook() && !home->BuildReward_FB()) {
    home->SetBuildReward_FB(true);
    shown |= ShowBindingReward("link_fb_reward", ItemChangeReason::BindFb, "UI_fb_bind_reward", onClaimed);
  }
  while (shown && !*claimed) co_await NextFrame();
  // ShowBindingReward switched input on for the claim; the steps that follow expect it off and
  // switch it on themselves.
  EnableInput(false);
}

Routine NewEventLogic() {
  const NewEventModel& news = NewEventModel::Instance();
  if (!news.GetOpenState() || !news.wwwImage) co_return;
  // The loop below ends when the window is destroyed, which empties the Ref, or merely hidden.
  const Ref<UIWindow> window = UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupNewEvent);
  while (window && window->OwnNode().ActiveInHierarchy()) co_await NextFrame();
}

Routine RoomDecorationBoxLogic(Action<> animEnd, bool isDec) {
  const int roomId = homeRoom->CurRoomId();
  const auto decoration = homeRoom->CurrentDecoration();
  const auto room = StorageManager::GetStorage<StorageHome>()->RoomData().ValueOr(roomId);
  if (decoration && decoration->rate >= 1 && room) {
    // CelebrateRoom takes over animEnd and runs it after the animation, so this path must not
    // reach the call at the end.
    if (!room->IsPlayAnim()) co_return CelebrateRoom(roomId, decoration->receivedNodes, animEnd, isDec);
    homeRoom->FocusOff();
    // This room has had its celebration, so the player is pointed to the next one and animEnd runs
    // without a wait.
    homeRoom->OfferNextRoom();
  }
  animEnd();
}

void BackButtonQuickApp() {
  // The back button does nothing while the player is choosing between progresses, so no quit
  // dialog covers that choice.
  if (UIPopupChooseProgressController::IsOpenWindow) return;
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_quit_game_tips_text"),
                                        .OKCallback = [] { Engine::Instance().RequestQuit(); },
                                        .OKButtonText = Localized("UI_button_yes"),
                                        .HasCancelButton = true,
                                        .CancelButtonText = Localized("UI_button_no")});
}

}  // namespace velmora::BackHomeControl

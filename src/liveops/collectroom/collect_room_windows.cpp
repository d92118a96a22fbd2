/*
 * Drives the lobby entry, windows and chooser timer of the collection room, reading the activity's
 * state from its manager and the room's progress from the room manager whenever a view refreshes.
 * Opening the main window sets the slider, lays out the chests and picks the play or claim button.
 * From there, control goes either to a level, entering the activity's room first if the player is
 * elsewhere, or to a claim that hides the window until the manager calls back. Several actions
 * finish in a callback after a close or a room change, so the order of steps inside those
 * callbacks matters.
 */
#include "liveops/collectroom/collect_room_windows.h"

#include "app/guide/guide_sub_system.h"
#include "assets/resources_manager.h"
#include "configs/table_config_manage.h"
#include "economy/rewards/reward_preview_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/input/pointer_listeners.h"
#include "engine/layout/layout.h"
#include "engine/scene/component_class.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/decoration/main_decoration_controller.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/rooms/room_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

ActivityCollectRoomManager& Activity() { return ActivityCollectRoomManager::Instance(); }

SpritePtr TokenIcon() { return Activity().GetActivityCollectIcon(ResourceSubType::Big); }

// Does nothing for a missing node or a node without an image, so a Find result can be passed
// unchecked. The sprite itself is not tested: callers that want to keep the layout's own picture
// check it first.
void SetSprite(const Ref<Node>& node, SpritePtr sprite) {
  if (const Ref<Image> image = node ? node->Get<Image>() : nullptr) image->SetSprite(std::move(sprite));
}

void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// The finished picture of the room, or nothing when the room has no row.
SpritePtr RoomPicture(int roomId) {
  const auto row = TableConfigManage::Instance().GetTableRoom(roomId);
  return row ? ResourcesManager::Instance().GetSpriteVariant("RoomAtlas", row->mapImgComplete) : nullptr;
}

// The room's time left, and once it is in its time of rewards, that it has ended, as every activity says.
std::string TimeLeftText() {
  ActivityCollectRoomManager& room = Activity();
  return room.IsActivityInReward() ? Localized("UI_bp_end") : room.GetActivityLeftTimeString();
}

constexpr auto kPlayGroup = "Root/Windows/ButtonGroup/PlayGroup";
constexpr auto kPlayButton = "Root/Windows/ButtonGroup/PlayGroup/ButtonPlay";
constexpr auto kRewardGroup = "Root/Windows/ButtonGroup/RewardGroup";
constexpr auto kSlider = "Root/Windows/Middle/ProgressSlider";
constexpr auto kPoints = "Root/Windows/Middle/ProgressSlider/Fill Area/__Point";
constexpr auto kTime = "Root/Windows/Middle/TimeGroup/__Text";
constexpr float kFirstHelpDelay = 0.6f;
constexpr float kIdleDelay = 1;

}  // namespace

// The entry.

Ref<Component> UICollectionRoomButtonController::CreateHomeUI(Node* parent) {
  ActivityCollectRoomManager& room = Activity();
  const bool shown = room.IsActivityOpened(false) || room.IsActivityInReward();
  return Create<UICollectionRoomButtonController>(parent, ActivityCollectRoomManager::HomeBtn, shown);
}

void UICollectionRoomButtonController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::CollectRoom;
}

void UICollectionRoomButtonController::Show(bool shown) {
  // OnSecond comes through here every second, so without this exit the refresh event would go out
  // on each tick instead of on a change.
  if (OwnNode().ActiveSelf() == shown) return;
  SetActive(shown);
  EventDispatcher::Instance().DispatchEvent(EventEnum::RefreshRoomSwtichBut);
}

void UICollectionRoomButtonController::UpdateUI() {
  Show(Activity().IsActivityActive());
  if (!OwnNode().ActiveSelf()) return;
  // The loop ends once OnSecond has hidden the entry, so an UpdateUI that finds the entry visible
  // has to start it again.
  StartTicking();
  // The flag is static and thus shared by all instances: an entry that is created again in the
  // same run does not report a second time.
  if (gHasSendBi) return;
  gHasSendBi = true;
  Activity().SendShowEntry();
}

bool UICollectionRoomButtonController::OnSecond() {
  Show(Activity().IsActivityActive());
  // False ends the loop in ContestEntrance::Tick; the next UpdateUI that shows the entry restarts
  // it.
  if (!OwnNode().ActiveSelf()) return false;
  if (const Ref<Node> text = Find("Root/TimeGroup/TimerText"))
    Lobby::SetText(OwnNode(), "Root/TimeGroup/TimerText", TimeLeftText());
  return true;
}

void UICollectionRoomButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Activity().OpenMainUI(false);
}

// A chest on the bar.

void UICollectionRoomGiftController::Awake() {
  Child("Root/ButtonPreview")->GetOrAdd<PointerListener>()->onDown +=
      Guard(this, [this](const PointerEvent&) { OnPress(); });
}

void UICollectionRoomGiftController::Refresh(int chestId, bool isBig) {
  _chestId = chestId;
  _isBig = isBig;
  // Kept for the preview, so that a press needs no new lookup; Refresh has to run before OnPress
  // can show anything.
  _resDatas = Activity().GetRewardData(chestId);
  RefreshState();
  // Both the closed and the open box get the right icon size here. RefreshState can then swap the
  // two boxes after a claim without knowing the size.
  for (const char* state : {"Root/__BoxRoot", "Root/__BoxOpen"}) {
    Show(Find(std::string(state) + "/__SmallIcon"), !isBig);
    Show(Find(std::string(state) + "/__BigIcon"), isBig);
  }
}

// Three cases: a due chest shows the closed box and plays "idle" after a delay; a claimed one
// shows the open box; one not yet reached shows the closed box at rest. It reads the state by the
// stored chest id, so Refresh must have set that before.
void UICollectionRoomGiftController::RefreshState() {
  const bool claimed = Activity().IsRewarded(_chestId);
  const Ref<Animator> animator = Get<Animator>();
  if (!claimed && Activity().IsCanReward(_chestId)) {
    Show(Find("Root/__BoxRoot"), true);
    Show(Find("Root/__BoxOpen"), false);
    // Captures the animator and not the chest, and tests it when the delay is over, since it may
    // be gone by then.
    CallAfter(kIdleDelay, [animator] {
      if (animator) animator->TryPlay("idle");
    });
    return;
  }
  if (animator) animator->TryPlay("null");
  Show(Find("Root/__BoxRoot"), !claimed);
  Show(Find("Root/__BoxOpen"), claimed);
}

void UICollectionRoomGiftController::OnPress() {
  // A claimed chest and one without reward data have nothing to preview, so the press is ignored.
  if (_resDatas.empty() || Activity().IsRewarded(_chestId)) return;
  RewardPreviewController::Data tip;
  tip.rewards = _resDatas;
  tip.node = Ref<Node>(&OwnNode());
  tip.OffsetY = -30;
  const Ref<Node> big = Find("Root/__BoxOpen/__BigIcon");
  // ActiveSelf reads the icon's own flag, as set by Refresh. It therefore tells a big chest even
  // while the open box above it is hidden, which is the case for every unclaimed chest that gets
  // this far.
  tip.ArrowAnchor = big && big->ActiveSelf() ? RewardPreviewArrowAnchors::Right : RewardPreviewArrowAnchors::Middle;
  RewardPreviewController::ShowTip(tip);
}

// The main window.

void UIPopupCollectionRoomMainUIController::PrivateAwake() {
  _progressSlider = Child<Slider>(kSlider);
  _boxRectTrans = Child(kPoints);
  // The two marker nodes give the ends of the track in the local space of the points node, which
  // is also the parent of the chest copies.
  const Vec3 start = Child(std::string(kPoints) + "/startPoint")->LocalPosition();
  const Vec3 end = Child(std::string(kPoints) + "/endPoint")->LocalPosition();
  startPos = start;
  // The cast drops any fraction: a track from -200.5 to 200 gives 400, not 400.5.
  _diff = static_cast<int>(end.x - start.x);
  OnClick(kPlayButton, [this] { OnPlay(); });
  OnClick("Root/Windows/ButtonGroup/RewardGroup/ButtonReward", [this] { OnClaim(); });
  OnClick("Root/Windows/Middle/HelpButton", [] { Activity().OpenHelpUI(); });
  // The first help is for a window that stays: closed before it came, the window takes it along.
  OnClick("Root/Windows/CloseButton", [this] {
    CancelCalls();
    CloseWithAnimator();
  });
  StartRoutine(TickTime());
  SetSprite(Find(std::string(kPlayButton) + "/Icon"), TokenIcon());
  const auto gift = ResourcesManager::Instance().LoadResource<Layout>(ActivityCollectRoomManager::Gift);
  _templateChestObj = gift ? gift->Instantiate(_boxRectTrans.Get()) : nullptr;
  // The template stays hidden under the bar and serves only as the source of clones; RefreshChests
  // activates each clone itself.
  if (_templateChestObj) _templateChestObj->SetActive(false);
  // Paired with the removal in OnDestroy, so that the guide system does not keep a target whose
  // window is gone.
  GuideSubSystem::Instance().RegisterTarget(GuideTargetType::CollectRoomStart, Child(kPlayButton).Get());
}

void UIPopupCollectionRoomMainUIController::OnDestroy() {
  GuideSubSystem::Instance().UnRegisterTarget(GuideTargetType::CollectRoomStart);
}

Routine UIPopupCollectionRoomMainUIController::TickTime() {
  while (true) {
    SetText(kTime, TimeLeftText());
    co_await Seconds(1);
  }
}

void UIPopupCollectionRoomMainUIController::OnOpenWindow(const Args&) {
  _curRoomId = Activity().GetCurRoomId();
  // A room without a picture leaves the one already in the layout.
  if (SpritePtr picture = RoomPicture(_curRoomId)) SetSprite(Find("Root/Windows/Middle/BGGroup/Mask/RoomBG"), picture);
  RefreshButtons();
  RefreshChests();
  // The delayed call is the one the close button cancels. The manager receives GuideStartCheck as
  // a callback, so the guide is not started directly from here.
  CallAfter(kFirstHelpDelay,
            Guard(this, [this] { Activity().OpenFirstHelpUI(Guard(this, [this] { GuideStartCheck(); })); }));
  Activity().SendPlay();
}

void UIPopupCollectionRoomMainUIController::RefreshButtons() {
  // The same condition drives both groups, so exactly one of play and claim is offered; a due
  // chest has to be claimed before the play button returns.
  const bool due = Activity().IsCanRewardChest();
  Show(Find(kRewardGroup), due);
  Show(Find(kPlayGroup), !due);
}

void UIPopupCollectionRoomMainUIController::RefreshChests() {
  // Set before the checks below, so the bar shows the progress even when the chests cannot be laid
  // out.
  _progressSlider->SetValue(RoomManager::Instance().GetRoomProgress(_curRoomId));
  const std::vector<int>& chests = Activity().GetCurRoomChestsCfg();
  const std::vector<int>& progress = Activity().GetCurRoomChestProgressCfg();
  // Chest ids and progress marks are parallel lists matched by index. With lists of unequal length
  // a chest would stand at a wrong mark or read past the end, so none is placed.
  if (chests.empty() || chests.size() != progress.size() || !_templateChestObj) return;
  for (size_t i = 0; i < chests.size(); ++i) {
    // Clones are made only for indexes that have none yet; a later refresh moves and refills the
    // existing ones instead of stacking new ones over them.
    if (_gifts.size() < i + 1) {
      const Ref<Node> copy = _templateChestObj->Clone(_boxRectTrans.Get());
      copy->SetActive(true);
      _gifts.push_back(copy->GetOrAdd<UICollectionRoomGiftController>());
    }
    const Ref<UICollectionRoomGiftController>& gift = _gifts[i];
    // A mark is a percentage of the track. With a start at -200 and a length of 400, a mark of 75
    // gives 0.75 * 400 - 200 = 100. The cast to float comes before the division, which would
    // otherwise drop to 0 for each mark below 100.
    gift->OwnNode().SetLocalPosition(
        Vec3(static_cast<float>(progress[i]) / 100 * static_cast<float>(_diff) + startPos.x, startPos.y, startPos.z));
    // The last chest in the list is the big one: of three chests, index 2 gets true since 2 + 1 ==
    // 3.
    gift->Refresh(chests[i], i + 1 == chests.size());
  }
}

void UIPopupCollectionRoomMainUIController::GuideStartCheck() {
  GuideSubSystem& guides = GuideSubSystem::Instance();
  // The guide is marked finished only when Trigger reports success, so one that could not start
  // gets another chance at a later opening.
  if (!guides.isFinished(GuideTrigger::CollectRoomStart) && guides.Trigger(GuideTrigger::CollectRoomStart))
    guides.SetGuideFinish(GuideTrigger::CollectRoomStart);
}

void UIPopupCollectionRoomMainUIController::OnPlay() {
  // Comes before the checks, so pressing the button completes the guide step even if the level is
  // then refused.
  GuideSubSystem::Instance().FinishCurrent(GuideTargetType::CollectRoomStart);
  if (!Activity().IsCanPlay(false) || !M3GameHelper::IsPlayCheck()) return;
  const int roomId = Activity().GetCurRoomId();
  // Already in the activity's room, the level starts at once; the room change below is needed only
  // when the player is in another one.
  if (roomId == RoomManager::Instance().CurRoomId()) return StartLevel();
  // The level starts inside the callback because the room must be entered first. On failure
  // nothing but the log entry follows and the window stays open. On success the switch event and
  // the bubble update come before the level start, so the lobby already matches the new room.
  RoomManager::Instance().EnterRoom(roomId, true, Guard(this, [this](bool entered) {
                                      if (!entered) return Log::Error("房间进入失败");
                                      EventDispatcher::Instance().DispatchEvent(EventEnum::RoomSwtich);
                                      if (Main_DecorationController::mainController)
                                        Main_DecorationController::mainController->UpdateBubble();
                                      StartLevel();
                                    }));
}

void UIPopupCollectionRoomMainUIController::StartLevel() {
  M3GameHelper::CheckLevelOrEnergyPlay(this, Get<Animator>());
}

void UIPopupCollectionRoomMainUIController::OnClaim() {
  // The button reflects the last RefreshButtons, so the condition is tested again at the press.
  if (!Activity().IsCanRewardChest()) return;
  HideUI();
  // The window may have gone meanwhile, and with it the chest items.
  Activity().TryOpenChests([main = Ref<UIPopupCollectionRoomMainUIController>(this)] {
    if (!main) return;
    main->ShowUI();
    main->StartRoutine(main->TickTime());
    // RefreshState is enough here: claiming changes whether a chest is open, not its id, place or
    // rewards.
    for (const auto& gift : main->_gifts) gift->RefreshState();
    main->RefreshButtons();
  });
}

// Help.

void UICollectionRoomHelpController::PrivateAwake() {
  OnClick("Root/WindowsGroup/Button", [this] { CloseWindowWithinUIMgr(); });
  const SpritePtr token = TokenIcon();
  SetSprite(Find("Root/WindowsGroup/MiddleGroup/IconGroup/Icon2"), token);
  for (const char* icon : {"Icon1", "Icon2", "Icon3"})
    SetSprite(Find(std::string("Root/WindowsGroup/MiddleGroup/IconGroup/Icon1/") + icon), token);
  SetSprite(Find("Root/WindowsGroup/MiddleGroup/IconGroup/Icon3"), Activity().GetCurRoomHelpImg());
}

void UICollectionRoomHelpController::OnOpenWindow(const Args& args) {
  // Opened without an argument, the window holds an empty action and closes without calling
  // anything.
  _callback = args.TryGet<Action<>>(0).value_or(Action<>{});
}

void UICollectionRoomHelpController::OnCloseWindow(bool) {
  // The member is emptied before the call, so a callback that leads back here cannot run twice.
  if (const Action<> callback = std::exchange(_callback, {})) callback();
}

// The loss.

void UICollectionFailedController::InitView() {
  _closeButton = OnClick("Root/WindowsGroup/CloseButton", [this] { OnBtnClose(); });
  _replayButton = OnClick("Root/WindowsGroup/ButtonsGroup/ReplayButton", [this] { OnBtnReplay(); });
  // Undoes the lock that OnBtnReplay sets.
  _replayButton->SetInteractable(true);
  _lobbyButton = OnClick("Root/WindowsGroup/ButtonsGroup/ExitButton", [this] { OnExitClick(); });
  Show(Find("Root/WindowsGroup/RewardText"), true);
  SetSprite(Find("Root/WindowsGroup/RewardIcon"),
            UserData::GetResourceIcon(RoomManager::Instance().GetCurRoomKey(), ResourceSubType::Big));
}

void UICollectionFailedController::RefreshView() {
  // The count is 0 when no game manager exists, which avoids asking for an instance just to show a
  // number.
  const int gathered = M3GameManager::HasInstance() ? M3GameManager::Instance().CurCollectCount : 0;
  SetText("Root/WindowsGroup/RewardText", CommonUtils::FormatNumber(gathered));
}

void UICollectionFailedController::OnBtnClose() {
  // The quit reason is copied into the closure, so it does not depend on the window still being
  // there after the close animation. GameRevive(false) is called only for FailedQuit; for other
  // reasons the window just closes.
  CloseWithAnimator([quit = quitEnum] {
    if (quit == QuitEnum::FailedQuit) LevelDataModel::Instance().GameRevive(false);
  });
}

void UICollectionFailedController::OnBtnReplay() {
  // Locked before the close animation starts, so a second tap on replay cannot begin another
  // close. Replay then takes the same route as the exit button, into the next failure view.
  _replayButton->SetInteractable(false);
  OnExitClick();
}

void UICollectionFailedController::OnExitClick() {
  CloseWithAnimator([quit = quitEnum] { LevelDataHelper::ShowGameFailedUI(quit, FailUIEnum::ActivityCollect, false); });
}

// Coming soon.

void UIPopupCollectionComingSoonController::PrivateAwake() {
  OnClick("Root/WindowsGroup/ButtonGroup/ButtonComingSoon", [this] { BackMainRoom(); });
  OnClick("Root/WindowsGroup/ButtonGroup/ButtonBackMainRoom", [this] { BackMainRoom(); });
  OnClick("Root/WindowsGroup/ButtonClose", [this] { CloseWithAnimator(); });
}

void UIPopupCollectionComingSoonController::OnOpenWindow(const Args& args) {
  // Opened without a kind, the window explains the end of the level track.
  const auto kind = args.TryGet<ComingSoonEnum>(0).value_or(ComingSoonEnum::ArriveMaxLevel);
  if (SpritePtr picture = RoomPicture(Activity().GetCurRoomId()))
    SetSprite(Find("Root/WindowsGroup/DecorationBG"), picture);
  // This one flag chooses the button and the title, while the text has a case of its own per kind.
  // For FinishRoom, soon is false: the back button, the normal title and the finished-room text
  // show, and the other two texts are hidden.
  const bool soon = kind == ComingSoonEnum::ArriveMaxLevel;
  Show(Find("Root/WindowsGroup/ButtonGroup/ButtonComingSoon"), soon);
  Show(Find("Root/WindowsGroup/ButtonGroup/ButtonBackMainRoom"), !soon);
  Show(Find("Root/WindowsGroup/Decoration/ComingSoonText"), soon);
  Show(Find("Root/WindowsGroup/Decoration/ActivityEndText"), kind == ComingSoonEnum::ActivityEnd);
  Show(Find("Root/WindowsGroup/Decoration/FinishRoomText"), kind == ComingSoonEnum::FinishRoom);
  Show(Find("Root/WindowsGroup/ComingSoonTitle"), soon);
  Show(Find("Root/WindowsGroup/NormalTitle"), !soon);
}

void UIPopupCollectionComingSoonController::BackMainRoom() {
  // The lobby turns to its home view before this window starts to close; the room change waits in
  // the closure until the close.
  if (UIHomeMainController::mainController) UIHomeMainController::mainController->SwitchUI(LobbyView::Home, true);
  CloseWithAnimator([] {
    // The shortage window may still be open beneath, and it would otherwise stay up over the main
    // room.
    if (const auto shortage = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIPopupNoCollection))
      shortage->CloseWindowWithinUIMgr();
    RoomManager::Instance().BackMainRoom();
  });
}

// Too few tokens.

void UIPopupNoCollectionController::ShowUI() { UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupNoCollection); }

void UIPopupNoCollectionController::PrivateAwake() {
  OnClick("Root/WindowsGroup/ButtonClose", [this] { CloseWithAnimator(); });
  OnClick("Root/WindowsGroup/ButtonStart", [this] { M3GameHelper::CheckLevelOrEnergyPlay(this, Get<Animator>()); });
  // One lookup serves both icons, so the button and the currency picture show the same token.
  const SpritePtr token = TokenIcon();
  SetSprite(Find("Root/WindowsGroup/ButtonStart/Icon"), token);
  SetSprite(Find("Root/WindowsGroup/MiddleGroup/CurrencyIcon"), token);
}

// The chooser's timer.

void UICollectionTimeGroupController::Refresh(int roomId) {
  // Stored first because OnEnable, which SetActive may bring about, reads it.
  _roomId = roomId;
  ActivityCollectRoomManager& room = Activity();
  SetActive(room.IsActiveRoom(roomId) && room.IsEnable() && !room.IsCurRoomFinish());
  // Checks the whole hierarchy: under a hidden parent no loop is started here, and OnEnable does
  // it once the node becomes visible.
  if (OwnNode().ActiveInHierarchy()) Restart();
}

void UICollectionTimeGroupController::OnEnable() {
  // Zero means that Refresh has not yet named a room, so there is nothing to time.
  if (_roomId != 0) Restart();
}

void UICollectionTimeGroupController::Restart() {
  // Refresh and OnEnable can both arrive here for one activation; stopping the old loop first
  // leaves a single one running.
  StopRoutine(updateTimer);
  updateTimer = StartRoutine(Tick());
}

Routine UICollectionTimeGroupController::Tick() {
  while (true) {
    ActivityCollectRoomManager& room = Activity();
    const bool shown = room.IsEnable() && room.IsActivityOpened(false) && !room.IsCurRoomFinish();
    SetActive(shown);
    // The loop hides the node and ends itself; a later Refresh or OnEnable starts a new one.
    if (!shown) co_return;
    if (const Ref<Node> text = Find("__Text")) Lobby::SetText(OwnNode(), "__Text", room.GetActivityLeftTimeString());
    co_await Seconds(1);
  }
}

void RegisterCollectRoomWindows() {
  RegisterComponents<UICollectionRoomButtonController, UICollectionRoomGiftController,
                     UIPopupCollectionRoomMainUIController, UICollectionRoomHelpController,
                     UICollectionFailedController, UIPopupCollectionComingSoonController, UIPopupNoCollectionController,
                     UICollectionTimeGroupController>();
}

}  // namespace velmora

/*
 * Shows the level rush as a strip of steps, as a main window around such a strip and as an
 * entrance on the home screen. All three take the progress from the manager and redraw from it. A
 * reached, unclaimed box is opened through the manager's OpenRewardBox, asked for by its own step
 * or by the main window, and whichever comes second is refused. The callback given to that call
 * brings the views up to date, mostly through the data change event. During a level the victory
 * window is moved aside for the box and has to be moved back whether or not the box opened.
 */
#include "liveops/levelrush/level_rush_windows.h"

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/ad_const_define.h"
#include "economy/rewards/reward_preview_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/timing/date_time.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "liveops/core/activities/activity_clock.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ads/ad_state_refresh_controller.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kDataChange = "UILevelRushDataChange";
constexpr auto kDisappear = "disappear", kLoop = "loop";
constexpr float kBarSeconds = 1;
constexpr float kBoxDelay = 0.01f;
constexpr float kAutoCollectDelay = 0.5f;
// The victory window steps aside while the reward box shows.
constexpr float kAside = 10000;

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }
Game::EventDispatcher& UiEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }
std::string Today() { return DateTime::Now().ToString("yyyy-MM-dd"); }

// The root comes from whoever answers the filter and may be empty, which MoveAside accepts.
Ref<Node> VictoryRoot() {
  return Game::EventManager::Instance().EventFilter().ApplyFilter<Ref<Node>>(Game::M3GameFilter::M3_GAME_VICTORY_UI);
}

// Shifts from the present position, so each move by -10000 needs exactly one by 10000 to bring the
// window back. Two shifts the same way would add up.
void MoveAside(const Ref<Node>& root, float dx) {
  if (root) root->SetLocalPosition(root->LocalPosition() + Vec3(dx, 0, 0));
}

// Fills a bar from 0 to 1 in a second, at an even pace.
Routine FillBar(Ref<Slider> bar) {
  bar->SetValue(0);
  co_await Tweens::Property(bar, &Slider::Value, &Slider::SetValue, 1.f, kBarSeconds).SetEase(Ease::Linear);
  // The bar may have gone while the tween ran, hence the check. The value is set outright so that
  // the bar ends exactly full.
  if (bar) bar->SetValue(1);
}

}  // namespace

void LevelRushPreviewItemController::PrivateAwake() {
  _lockObj = Child("Lock");
  _unlockObj = Child("UnLock");
  _textLock = Child<LocalizeTextMeshProUGUI>("Lock/Text");
  _textUnLock = Child<LocalizeTextMeshProUGUI>("UnLock/Text");
  _rewardObj = Child("Reward");
  _lockBoxObj = Child("Reward/LockBox");
  _unlockBoxObj = Child("Reward/UnLockBox");
  // The animator and the button belong to the box that is still locked; OpenSoon plays the one and
  // enables the other.
  _animator = _lockBoxObj->Get<Animator>();
  _button = _lockBoxObj->Get<Button>();
  _sliderNextProgress = GetItem<Slider>("NextSlider");
  // The claimed and the unclaimed box both answer a tap, and in the same way.
  for (const Ref<Node>& box : {_lockBoxObj, _unlockBoxObj}) {
    box->Require<Button>()->onClick += Bind(this, &LevelRushPreviewItemController::OnPreviewClick);
  }
  // Tells this step of a claim made elsewhere. OnDestroy has to remove the same handler, or the
  // event would go on calling a destroyed step.
  UiEvents().AddEvent(kDataChange, Bind(this, &LevelRushPreviewItemController::RefreshRewardBox));
}

void LevelRushPreviewItemController::OnDestroy() {
  UiEvents().RemoveEvent(kDataChange, Bind(this, &LevelRushPreviewItemController::RefreshRewardBox));
}

// The slider leads to the next step and is hidden on the last one. With progress 4, step 3 is
// unlocked with a full slider, step 4 is unlocked with an empty one and step 5 is locked.
// RefreshRewardBox works on the stored step, so that has to be set before the call at the end.
void LevelRushPreviewItemController::Refresh(LevelRushData* step, int index, bool isEnd) {
  _levelRushData = step;
  _idx = index;
  _lockObj->SetActive(!step->IsArriveProgress());
  _unlockObj->SetActive(step->IsArriveProgress());
  _rewardObj->SetActive(step->IsExistRewardBox());
  _sliderNextProgress->SetActive(!isEnd);
  _sliderNextProgress->SetValue(step->IsFullNextProgress() ? 1 : 0);
  _textLock->SetText(std::to_string(step->Id));
  _textUnLock->SetText(std::to_string(step->Id));
  RefreshRewardBox();
}

void LevelRushPreviewItemController::RefreshRewardBox() {
  // The event may arrive between PrivateAwake and the first Refresh, when there is no step yet.
  if (!_levelRushData || !_levelRushData->IsExistRewardBox()) return;
  const bool claimed = _levelRushData->IsRewarded();
  _lockBoxObj->SetActive(!claimed);
  _unlockBoxObj->SetActive(claimed);
  // A reached box opens without a tap. While _opening is set, further refreshes start no second
  // opening, which matters because the event, the strip and RefreshWithAction all lead here.
  if (!claimed && _levelRushData->IsArriveProgress() && !_opening) _opening = StartRoutine(OpenSoon());
}

Routine LevelRushPreviewItemController::OpenSoon() {
  co_await Seconds(kBoxDelay);
  if (_animator) _animator->Play(kLoop);
  if (_button) _button->SetInteractable(true);
  // Goes straight on to the opening; the routine started there plays the disappear clip and then
  // asks for the box.
  ExecuteInGameOpenReward();
}

// Run when the bar has arrived at this step: it changes the lock and the box but leaves the slider
// alone. Refresh must have set the step before.
void LevelRushPreviewItemController::RefreshWithAction() {
  RefreshRewardBox();
  _lockObj->SetActive(!_levelRushData->IsArriveProgress());
  _unlockObj->SetActive(_levelRushData->IsArriveProgress());
}

Routine LevelRushPreviewItemController::RunUpdateProgressAction() { co_await FillBar(_sliderNextProgress); }

void LevelRushPreviewItemController::ExecuteInGameOpenReward() { StartRoutine(OpenAfterDisappear()); }

Routine LevelRushPreviewItemController::OpenAfterDisappear() {
  co_await CommonUtils::PlayAnimation(_animator, kDisappear);
  // Looked up after the clip and kept, so that the very window that is moved aside is also the one
  // moved back. At home or without an answer to the filter it may be empty, and the moves do
  // nothing.
  const Ref<Node> victory = VictoryRoot();
  MoveAside(victory, -kAside);
  // Copied out of the step because the callback runs later; it captures values only and does not
  // depend on this item still being there.
  const int boxId = _levelRushData ? _levelRushData->RewardBoxId : 0;
  const bool opened = Rush().OpenRewardBox([victory, boxId] {
    MoveAside(victory, kAside);
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLevelrushReward, std::to_string(boxId),
                                            Today());
    // Makes the steps swap to the claimed box and the main window, if open, choose its buttons
    // anew.
    UiEvents().DispatchEvent(kDataChange);
  });
  // A refused box never gets its callback served, for example when the main window has claimed it
  // first, so the window is moved back here.
  if (!opened) MoveAside(victory, kAside);
}

void LevelRushPreviewItemController::OnPreviewClick() {
  if (!_levelRushData) return;
  // At home a tap shows what the box holds. Elsewhere it opens the main window, unless the filter
  // reports the victory window as locked.
  if (SceneFsm::Instance().IsInHome()) {
    RewardPreviewController::Data tip{.rewards = _levelRushData->GetRewardDatas(), .node = _rewardObj};
    tip.OffsetY = 90;
    // The arrow's side follows the step's place: at x = 2 it is on the right and the tip shifts by
    // -40, at x = -1 on the left with a shift of 40, and at x = 0 the defaults stay.
    const float x = OwnNode().Position().x;
    if (x >= 1.5f) {
      tip.ArrowAnchor = RewardPreviewArrowAnchors::Right;
      tip.OffsetX = -40;
    } else if (x <= -0.5f) {
      tip.ArrowAnchor = RewardPreviewArrowAnchors::Left;
      tip.OffsetX = 40;
    }
    RewardPreviewController::ShowTip(tip);
    return;
  }
  if (!Game::EventManager::Instance().EventFilter().ApplyFilter<bool>(Game::M3GameFilter::IS_M3_GAME_VICTORY_LOCKED))
    Rush().OpenMainUI(false);
}

void LevelRushPreviewController::PrivateAwake() {
  _image = Find<Image>("Scroll");
  _scrollRect = GetItem<ScrollView>("Scroll");
  _contextTrans = Child("Scroll/Viewport/Content");
  _itemTemplate = Child("Scroll/Viewport/Content/Item");
  // The template itself stays hidden and only serves for cloning, so Refresh has to switch each
  // clone on.
  _itemTemplate->SetActive(false);
  _sliderProgress = GetItem<Slider>("Scroll/Viewport/Content/Start/FirstSlider");
}

void LevelRushPreviewController::Refresh() {
  const auto& steps = Rush().LevelRushDatas();
  const int n = static_cast<int>(steps.size());
  for (int i = 0; i < n; ++i) {
    // Clones are made only for steps that have no item yet; a repeated refresh reuses the others.
    if (i >= static_cast<int>(_items.size())) {
      const Ref<Node> made = _itemTemplate->Clone(_contextTrans.Get());
      made->SetActive(true);
      _items.push_back(made->GetOrAdd<LevelRushPreviewItemController>());
    }
    _items[i]->Refresh(steps[i], i + 1, i >= n - 1);
    // UpdateProgress looks items up by progress, so they are keyed by step id: step 3 is at index
    // 2 but under key 3.
    _itemDict[steps[i]->Id] = _items[i];
  }
  // This slider leads from the start to step 1, before any item's own slider, so it is full as
  // soon as one step is made.
  _sliderProgress->SetValue(Rush().CurProgress() > 0 ? 1 : 0);
  _scrollRect->SetHorizontalNormalizedPosition(Rush().GetLocationPos());
}

// Draws the strip and stores the two ends without playing anything. The move starts in OnEnable,
// so the caller has to switch the node off and on afterwards.
void LevelRushPreviewController::RefreshInGame(int from, int to) {
  Refresh();
  _from = from;
  _to = to;
}

void LevelRushPreviewController::OnEnable() { StartRoutine(UpdateProgress(_from, _to)); }

// Animates one move and then unlocks the step it ends on. From 0 to 1 the first slider fills and
// item 1 is refreshed; from 3 to 4 it is item 3's own slider and then item 4. From 0 to 0 nothing
// happens.
Routine LevelRushPreviewController::UpdateProgress(int from, int to) {
  if (from == 0 && to == 0) co_return;
  // Nothing to animate, but a box may still be due: a win on step 3 with its box unclaimed gives 3
  // to 3. The items are asked again, and the one with the due box opens it.
  if (from == to) {
    for (const auto& item : _items) item->RefreshRewardBox();
    co_return;
  }
  // Found before the wait and used after it, which holds because a map iterator stays valid while
  // other entries are added.
  const auto target = _itemDict.find(to);
  if (from == 0) {
    co_await FillBar(_sliderProgress);
  } else {
    const auto start = _itemDict.find(from);
    if (start == _itemDict.end()) co_return;
    co_await start->second->RunUpdateProgressAction();
  }
  if (target != _itemDict.end() && target->second) target->second->RefreshWithAction();
}

// The image is switched together with the scroll view, so a strip that cannot scroll does not
// catch touches either.
void LevelRushPreviewController::SetScrollEnable(bool enable) {
  _scrollRect->SetEnabled(enable);
  if (_image) _image->SetRaycastTarget(enable);
}

void UIPopupLevelRushMainController::PrivateAwake() {
  _animator = Get<Animator>();
  const Ref<Node> preview = Child("Root/Preview");
  _levelRushPreviewCtr = preview->GetOrAdd<LevelRushPreviewController>();
  _timerText = Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text");
  _buttonPlay = Child("Root/PlayButton");
  _adGroup = Child("Root/AdGroup");
  _buttonWatchAd = Child("Root/AdGroup/WatchButton");
  _adLoading = Child("Root/AdGroup/Loading");
  // Both stay hidden until the refresher below shows the one that fits.
  _buttonWatchAd->SetActive(false);
  _adLoading->SetActive(false);
  OnClick("Root/PlayButton", Bind(this, &UIPopupLevelRushMainController::OnPlayClick));
  OnClick("Root/CloseButton", Bind(this, &UIPopupLevelRushMainController::OnCloseClick));
  OnClick("Root/AdGroup/WatchButton", Bind(this, &UIPopupLevelRushMainController::OnWatchRvClick));
  // A box opened by its own step changes what the window offers.
  UiEvents().AddEvent(kDataChange, Bind(this, &UIPopupLevelRushMainController::RefreshState));
  // The watch button shows only while a video is ready, the loading mark while one is coming.
  if (const auto refresher = AdStateRefreshController::Bind(_adGroup.Get(), ADConstDefine::RV_LevelRushReward,
                                                            _buttonWatchAd.Get(), _adLoading.Get())) {
    refresher->RefreshAdState();
  }
}

void UIPopupLevelRushMainController::OnDestroy() {
  UiEvents().RemoveEvent(kDataChange, Bind(this, &UIPopupLevelRushMainController::RefreshState));
}

// Hiding the window for a box ends its routines: they start again as it shows.
void UIPopupLevelRushMainController::OnEnable() {
  UIWindowController::OnEnable();
  // Stops a timer left from an earlier showing, so that two never run side by side.
  StopRoutine(_timer);
  _timer = StartRoutine(UpdateTimer());
}

Routine UIPopupLevelRushMainController::UpdateTimer() {
  // The track shown is its run's: once the next starts, which a clock moved far ahead may bring between two seconds,
  // the window leaves for the entrance, which shows that one.
  constexpr int64_t kLaterRunMs = 5000;
  // Present time plus time left is the end of the run, which does not move while the run counts
  // down: 100000 + 60000 and, a second later, 101000 + 59000 both give 160000. A result above
  // 165000 belongs to a later run; the margin absorbs small shifts between the two readings.
  const auto endOfRun = [] { return static_cast<int64_t>(ActivityClock::Now()) + Rush().GetActivityLeftTime(); };
  const int64_t end = endOfRun();
  while (Rush().GetActivityLeftTime() > 0) {
    if (endOfRun() > end + kLaterRunMs) {
      CloseWindowWithinUIMgr(true);
      co_return;
    }
    _timerText->SetText(Rush().GetActivityLeftTimeString());
    co_await Seconds(1);
  }
  // The rush has ended while the window stayed open: it says so, and offers no level for it.
  _timerText->SetText(Localized("UI_bp_end"));
  // Time passing sends no event, so the buttons have to be chosen anew here.
  RefreshState();
  while (Rush().GetActivityLeftTime() <= 0) co_await Seconds(1);
  // Time is left again, so another run has begun, and this window still shows the track of the one
  // before.
  CloseWindowWithinUIMgr(true);
}

void UIPopupLevelRushMainController::OnOpenWindow(const Args&) {
  // A close sets this flag and makes further ones do nothing, so it has to be cleared for each new
  // showing.
  _closing = false;
  Refresh();
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::LevelRush, CommonOpsEventAction::Play,
                                               Rush().ActivityId,
                                               {std::to_string(LevelGroupSystem::Instance().GetPassedLevelCount())});
}

void UIPopupLevelRushMainController::Refresh() {
  _levelRushPreviewCtr->Refresh();
  _levelRushPreviewCtr->SetScrollEnable(true);
  RefreshState();
}

void UIPopupLevelRushMainController::RefreshState() {
  ActivityLevelRushManager& rush = Rush();
  const int progress = rush.CurProgress();
  const bool boxHere = rush.IsExistRewardBox(progress);
  const bool claimed = rush.IsRewardBox(progress);
  const bool open = rush.IsEnable() && !rush.IsActivityInReward();
  // Play and the ad group exclude each other. An unclaimed box on the present step hides play,
  // because no win could move the track past it, and shows the ad group instead. On the last step
  // play stays hidden after the claim too.
  _buttonPlay->SetActive(open && progress < static_cast<int>(rush.LevelRushDatas().size()) && (!boxHere || claimed));
  _adGroup->SetActive(rush.IsEnable() && boxHere && !claimed);
  if (boxHere && !claimed) {
    // The earlier call is stopped first, so several refreshes in a row leave a single collection
    // pending, half a second after the last of them.
    StopRoutine(_autoCollect);
    _autoCollect = CallAfter(kAutoCollectDelay, Bind(this, &UIPopupLevelRushMainController::AutoCollectReward, false));
  }
}

void UIPopupLevelRushMainController::AutoCollectReward(bool afterVideo) {
  GuideSubSystem& guides = GuideSubSystem::Instance();
  // The collection that starts by itself gives way to guides: it does nothing while GoToRcGame is
  // unfinished or a guide is showing. After a video this check is skipped.
  if (!afterVideo && (!guides.isFinished(GuideTrigger::GoToRcGame) || guides.IsShowingGuide())) return;
  // Away from home the window closes first and the box follows from its close callback; at home
  // the window is merely hidden and comes back.
  if (!SceneFsm::Instance().IsInHome()) return ExecuteInGameOpenReward();
  const Ref<Node> window = GetNode();
  // Captures the node and not the controller, and tests it when the box is done, since the window
  // may have been destroyed by then.
  const bool opened = Rush().OpenRewardBox([window] {
    if (!window) return;
    window->SetActive(true);
    if (const auto main = window->Get<UIPopupLevelRushMainController>()) main->Refresh();
  });
  // Hidden only when the box did open. After a refusal there is no callback to show the window
  // again, so it has to stay.
  if (opened) window->SetActive(false);
}

void UIPopupLevelRushMainController::ExecuteInGameOpenReward() {
  // The first request to close wins, be it for a box or from the close button, so the clip and
  // what follows it run once.
  if (std::exchange(_closing, true)) return;
  StartRoutine(CloseAfterDisappear(true));
}

Routine UIPopupLevelRushMainController::CloseAfterDisappear(bool openBox) {
  co_await CommonUtils::PlayAnimation(_animator, kDisappear);
  // The callback captures openBox alone and so needs nothing from the controller that is being
  // closed. When the close button was used it does nothing.
  CloseWindowWithinUIMgr(true, [openBox] {
    if (!openBox) return;
    const Ref<Node> victory = VictoryRoot();
    MoveAside(victory, -kAside);
    const bool opened = Rush().OpenRewardBox([victory] {
      MoveAside(victory, kAside);
      UiEvents().DispatchEvent(kDataChange);
    });
    // Undoes the shift for a box that was refused; for one that opened, the callback above does
    // it.
    if (!opened) MoveAside(victory, kAside);
  });
}

void UIPopupLevelRushMainController::OnWatchRvClick() {
  AdSubSystem::Instance().PlayRV(ADConstDefine::RV_LevelRushReward,
                                 Guard(this,
                                       [this](bool watched) {
                                         // The argument marks the collection as coming after a
                                         // video. A video that was not watched changes nothing
                                         // here.
                                         if (watched) AutoCollectReward(true);
                                       }),
                                 /*outerReward=*/true);
}

void UIPopupLevelRushMainController::OnPlayClick() { M3GameHelper::CheckLevelOrEnergyPlay(this, _animator.Get()); }

void UIPopupLevelRushMainController::OnCloseClick() {
  if (std::exchange(_closing, true)) return;
  StartRoutine(CloseAfterDisappear(false));
}

Ref<Component> UIButtonLevelRush::CreateHomeUI(Node* parent) {
  // Null stands for both an activity that is not open and a layout that could not be loaded.
  if (!Rush().IsActivityOpened(false)) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(ActivityLevelRushContants::UIHomeBtn);
  if (!layout) return nullptr;
  return layout->Instantiate(parent)->GetOrAdd<UIButtonLevelRush>();
}

void UIButtonLevelRush::Awake() {
  Aux_ItemBase::Awake();
  _sliderProgress = Child<Image>("Progress/Fill");
  _rankText = Child<LocalizeTextMeshProUGUI>("Progress/Text");
  _timerText = Child<LocalizeTextMeshProUGUI>("TimeGroup/TextTime");
  // Hidden until UpdateUI has asked the manager whether the rush is enabled.
  SetActive(false);
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::LevelRush;
}

void UIButtonLevelRush::UpdateUI() {
  static bool gHasSendBi = false;
  ActivityLevelRushManager& rush = Rush();
  SetActive(rush.IsEnable());
  if (!OwnNode().ActiveSelf()) return;
  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  // The manager clears this flag on a normal win, a counted win or a loss that resets the track.
  // Still set, it marks a level that was left, and the track goes back to 0. It is cleared here so
  // that one such level costs the progress once, and before the timer starts, which then shows the
  // new value.
  if (home.GetInLevelRush()) {
    home.SetGetInLevelRush(false);
    rush.ResetLevelRushProgress();
  }
  // UpdateUI may run many times; without the stop each run would add another timer.
  StopRoutine(updateTimer);
  updateTimer = StartRoutine(UpdateTimer());
  // The flag is static, so the entry is reported once per run of the process, however often the
  // entrance is made or refreshed.
  if (!std::exchange(gHasSendBi, true)) {
    GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::LevelRush, CommonOpsEventAction::ShowEntry,
                                                 rush.ActivityId, {"icon"});
  }
}

Routine UIButtonLevelRush::UpdateTimer() {
  // Redraws time, progress text and bar each second. Once the rush is no longer enabled the button
  // hides and the loop ends for good; only another UpdateUI call starts it again.
  while (true) {
    ActivityLevelRushManager& rush = Rush();
    SetActive(rush.IsEnable());
    if (!OwnNode().ActiveSelf()) co_return;
    _timerText->SetText(rush.GetActivityLeftTimeString());
    _rankText->SetText(rush.GetProgressStr());
    _sliderProgress->SetFillAmount(rush.GetProgressValue());
    co_await Seconds(1);
  }
}

void UIButtonLevelRush::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Rush().OpenMainUI(false);
}

}  // namespace velmora

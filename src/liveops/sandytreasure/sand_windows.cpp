/*
 * Drives what the player sees of the sand treasure: the home entrance opens the invitation or the
 * main window, and the invitation's play button leads on to the main window. There a tap on the
 * sand comes back from the board through two callbacks, one at the tap and one after the dig's
 * effect. A found item then flies into the box, and once the layer is complete the other pair of
 * box and board slides in with the next one. The input mask goes up at the tap that finds an item
 * and comes down at the end of whichever path follows. Progress, shovels and claimed chests are
 * read from the stored record, so opening the window rebuilds its view from there.
 */
#include "liveops/sandytreasure/sand_windows.h"

#include <algorithm>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/slider.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "liveops/core/activities/activity_clock.h"
#include "liveops/sandytreasure/sand_views.h"
#include "storage/records/activities/streak_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

// The run's time left, until it ends and the text says so for good.
void ShowTimeLeft(SandTreasureActivity& treasure, LocalizeTextMeshProUGUI& text, bool& stopped) {
  // The caller keeps `stopped`, so once the end text is set later calls leave it alone, even if
  // time were left again.
  if (stopped) return;
  if (treasure.GetActivityLeftTime() > 0) return text.SetText(treasure.GetActivityLeftTimeString());
  stopped = true;
  text.SetText(Localized("UI_bp_end"));
}

// When the run ends, in server milliseconds: the moment itself once it has passed.
int64_t RunEnd(const SandTreasureActivity& treasure) {
  // While a run goes on, the clock rises as the time left falls, so the sum stays put and can
  // stand for that run.
  return static_cast<int64_t>(ActivityClock::Now()) + treasure.GetActivityLeftTime();
}

// Whether a run later than the one ending at `runEnd` has started, which a clock moved far ahead may bring between
// two seconds: a window of the earlier run then leaves for the entrance, which shows the new one.
bool LaterRunStarted(const SandTreasureActivity& treasure, int64_t runEnd) {
  // The margin absorbs small differences between two readings of the same end. With an end of
  // 100000 kept, a new reading of 103000 is still the same run and 106000 is a later one. Time
  // must also be left, because after the end the sum moves on with the clock and would pass the
  // margin by itself.
  constexpr int64_t kLaterRunMs = 5000;
  return treasure.GetActivityLeftTime() > 0 && RunEnd(treasure) > runEnd + kLaterRunMs;
}

// The first argument of the invitation. Only kJoinForm marks the invitation as seen, while any
// value but kPreviewForm gets the play texts and leads to the main window.
constexpr int kJoinForm = 1, kPreviewForm = 0;
// One chest more than allProgress: chest k opens once more than k layers are passed, so the last
// one needs allProgress + 1 of them.
constexpr int kChests = SandTreasureRules::allProgress + 1;
// The guide's first step points at this cell of the first board.
constexpr int kGuideCell = 10;
// How far above the tapped chest its reward bubble stands, in the units of the bubble's parent.
constexpr float kBubbleRise = 200;

// How far the lesson's finger moves down and back as it taps, in its own units.
constexpr float kFingerTap = 14;

// How far the finger's tip stands above the middle of its picture, which points up, in its own units.
constexpr float kFingerReach = 46;
// How far in from the side of a bubble its tail may stand, in the bubble's own units.
constexpr float kTailInset = 40;

// Turns a lesson's finger, standing beside its target, to point at the target's middle, and draws it in along that
// line until its tip is well over the target, nearer its middle than its edge.
void AimAt(Node& finger, const Rect& target) {
  // Positions here are in world space, so the finger and its target may have different parents.
  const Vec2 middle = target.Center();
  const Vec3 from = finger.Position();
  const Vec2 toward = middle - Vec2(from.x, from.y);
  const float distance = glm::length(toward);
  // A finger already on the middle has no direction to turn to, and dividing by the distance would
  // fail.
  if (distance <= 0) return;
  const Vec2 dir = toward / distance;
  // The picture points up at angle 0 and positive angles turn it left, hence the swapped and
  // negated arguments. A target straight to the right gives dir (1, 0) and atan2(-1, 0), that is
  // -90 degrees.
  finger.SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(-dir.x, dir.y))});
  // The distances from the middle, along the finger's line, to the target's side edge and to its
  // top or bottom edge; the smaller is where the line leaves the target. For a line parallel to
  // one pair of edges the fallback is a full side, which always loses to the half side of the
  // other pair. A target of 100 by 60 with the finger straight below gives 60 and 30, so the inset
  // is 12.
  const float across = std::abs(dir.x) > 0 ? target.width / 2 / std::abs(dir.x) : target.height;
  const float along = std::abs(dir.y) > 0 ? target.height / 2 / std::abs(dir.y) : target.width;
  const float inset = std::min(across, along) * 0.4f;
  // Measured after the turn, since turning the finger moves its tip.
  const Vec3 tip = finger.TransformPoint({0, kFingerReach, 0});
  const float short_of = glm::length(middle - Vec2(tip.x, tip.y)) - inset;
  // The finger is only ever drawn closer; a tip already within the inset stays where it is.
  if (short_of > 0) finger.SetPosition(from + Vec3(dir * short_of, 0));
}

// Stands a lesson bubble's tail under the target's middle, as far as the bubble reaches.
void TailOver(Node& bubble, const Rect& target) {
  const Ref<Node> tail = bubble.Find("Tail");
  if (!tail) return;
  const Ref<RectTransform> rect = tail->GetRect();
  // Kept at zero or above, because std::clamp needs its lower bound not to exceed its upper one
  // and a narrow bubble would turn them round. A bubble 300 wide lets its tail move 110 to either
  // side, so a target 200 to the right leaves the tail at 110.
  const float half = std::max(0.f, bubble.GetRect()->Width() / 2 - kTailInset);
  const float x = std::clamp(bubble.InverseTransformPoint({target.Center().x, target.Center().y, 0}).x, -half, half);
  rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

// Moves a lesson's bubble or finger in from any edge of the window that it would reach past, as little as that
// takes; `margin`, in the node's own units, keeps it that much further in.
void KeepInside(Node& shown, const Rect& window, float margin = 0) {
  const Ref<RectTransform> rect = shown.GetRect();
  const Rect area = rect->WorldRect();
  // Turns the margin from the node's own units into world units by the ratio of its two heights: a
  // node 100 high that covers 50 in the world makes a margin of 14 into 7. A node without height
  // gets no margin.
  const float room = rect->Height() > 0 ? margin * area.height / rect->Height() : 0;
  // The first term pushes right from the left edge, the second pushes left from the right edge,
  // and both are zero while the node fits. A node starting 20 left of the window, with no margin,
  // moves 20 to the right.
  const float dx =
      std::max(0.f, window.XMin() + room - area.XMin()) - std::max(0.f, area.XMax() - window.XMax() + room);
  const float dy =
      std::max(0.f, window.YMin() + room - area.YMin()) - std::max(0.f, area.YMax() - window.YMax() + room);
  if (dx != 0 || dy != 0) shown.SetPosition(shown.Position() + Vec3(dx, dy, 0));
}

Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

void SandTreasurePop::PrivateAwake() {
  animator = Get<Animator>();
  // The time text is optional: a layout without that node leaves _timeText null, and ShowState
  // then skips it.
  _timeText = Find("Root/e_TimeBG/e_TimeText") ? Child<LocalizeTextMeshProUGUI>("Root/e_TimeBG/e_TimeText") : nullptr;
  isPlayingAnim = false;
  OnClick("Root/e_CloseBtn", Bind(this, &SandTreasurePop::OnClickCloseBtn));
  OnClick("Root/e_PlayBtn", Bind(this, &SandTreasurePop::OnClickPlayBtn));
}

void SandTreasurePop::OnOpenWindow(const Args& args) {
  if (args.Size() > 0) showType = args[0].Get<int>();
  isPop = args.Size() > 1 && args[1].Get<bool>();
  // The entrance button reads this flag and from then on opens the main window directly, so merely
  // showing the invitation is enough, whether or not the player presses play.
  if (showType == kJoinForm) Treasure().StorageSandyTreasure().SetIsOpenActivityJoinUI(true);
  const bool join = showType != kPreviewForm;
  Child<LocalizeTextMeshProUGUI>("Root/e_PlayBtn/e_Text")
      ->SetText(Localized(join ? "UI_button_play" : "UI_AirshipRace_pre_button"));
  Child<LocalizeTextMeshProUGUI>("Root/e_InfoText")
      ->SetText(join ? Localized("UI_SandyTreasure_info")
                     : Localized("UI_SandyTreasure_pre_info", Treasure().Rules().GetOpenLevel()));
  // Kept from the moment of opening, so that Update can tell this run from a later one.
  _runEnd = RunEnd(Treasure());
  ShowState();
}

void SandTreasurePop::Update() {
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  // Set back to a full second instead of adding one, so a long frame causes a single refresh and
  // not a row of them.
  updaRate = 1;
  if (LaterRunStarted(Treasure(), _runEnd)) return CloseWindowWithinUIMgr(true);
  ShowState();
}

// The time left; once the run has ended, the invitation offers no play, as the treasure has nothing left to join.
void SandTreasurePop::ShowState() {
  if (_timeText) ShowTimeLeft(Treasure(), *_timeText, stopUpdate);
  // The button is only ever hidden here. The preview keeps its own, which doesn't lead into the
  // treasure.
  if (showType != kPreviewForm && Ended()) Child("Root/e_PlayBtn")->SetActive(false);
}

bool SandTreasurePop::Ended() const { return Treasure().GetActivityLeftTime() <= 0; }

void SandTreasurePop::OnClickPlayBtn() {
  // Play and close share this guard, so whichever is tapped first wins and further taps during the
  // hide animation do nothing.
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide(true));
}

void SandTreasurePop::OnClickCloseBtn() {
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide(false));
}

// Both buttons leave through here. The hide animation plays out first, if there is an animator,
// and what play leads to is handed to the close as its callback instead of being opened over this
// window.
Routine SandTreasurePop::CloseAfterHide(bool play) {
  if (animator) co_await CommonUtils::PlayAnimation(animator, std::string(_traits.popHideState));
  isPlayingAnim = false;
  CloseWindowWithinUIMgr(true, play ? Bind(this, &SandTreasurePop::OnPlay) : Action<>());
}

void SandTreasurePop::OnPlay() {
  if (showType != kPreviewForm) {
    // Checked again because the run may end while the hide animation plays, after the button was
    // tapped.
    if (Ended()) return;
    Treasure().OpenMain(isPop || _traits.joinOpensMainAsPopup);
  } else if (_traits.playFromPreview) {
    _traits.playFromPreview();
  }
}

void SandTreasurePopInfo::PrivateAwake() {
  animator = Get<Animator>();
  OnClick("Root/e_CloseBtn", Bind(this, &SandTreasurePopInfo::OnClickCloseBtn));
}

void SandTreasurePopInfo::OnClickCloseBtn() {
  // A second tap during the hide animation would otherwise start a second close.
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide());
}

Routine SandTreasurePopInfo::CloseAfterHide() {
  if (animator) co_await CommonUtils::PlayAnimation(animator, "SandyTreasurePopInfo_hide");
  isPlayingAnim = false;
  CloseWindowWithinUIMgr();
}

// Returns nothing when the entrance is not to be shown or its layout can't be loaded, so callers
// must be ready for null.
Ref<Component> SandTreasureButton::CreateHomeUI(const SandTraits& traits, Node* parent) {
  if (!SandTreasureActivity::Of(traits).Rules().IsShowEntrance()) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(traits.layouts.homeBtn);
  if (!layout) return nullptr;
  return layout->Instantiate(parent)->Get<SandTreasureButton>();
}

void SandTreasureButton::Awake() {
  Aux_ItemBase::Awake();
  iconAni = Get<Animator>();
  leftAuxItemBaseSortType = _traits.leftSortType;
  _textTime = Child<LocalizeTextMeshProUGUI>("TimeGroup/e_TextTime");
  _text = Child<LocalizeTextMeshProUGUI>("IconBG/e_Text");
  // Hidden until UpdateUI or UpdateTimer finds that the entrance is to be shown.
  SetActive(false);
  LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_BACKHOMED, Bind(this, &SandTreasureButton::OnBackHome));
}

void SandTreasureButton::OnDestroy() {
  // Binds the same object and method as Awake did, so that the removal names the handler that was
  // added.
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_GAME_BACKHOMED, Bind(this, &SandTreasureButton::OnBackHome));
}

void SandTreasureButton::UpdateUI() {
  SetActive(Treasure().Rules().IsShowEntrance());
  if (OwnNode().ActiveSelf()) UpdateTimer();
}

void SandTreasureButton::Update() {
  // Despite its name this is the time gathered since the last refresh, not a moment in time.
  _lastTime += Time::DeltaTime();
  if (_lastTime < _interval) return;
  _lastTime = 0;
  UpdateTimer();
}

void SandTreasureButton::UpdateTimer() {
  SandTreasureRules& rules = Treasure().Rules();
  // The entrance is judged anew at each refresh, so the button hides itself once the rules no
  // longer show it, and the texts below are then left alone.
  SetActive(rules.IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return;
  _textTime->SetText(Treasure().GetActivityLeftTimeString());
  // For treasures with this trait, a chest waiting to be claimed puts the collect button in place
  // of the time, and claiming the last one brings the time back.
  if (!_traits.entryShowsWaitingChest) return;
  const bool chestWaits = rules.IsHaveReward();
  Child("TimeGroup")->SetActive(!chestWaits);
  Child("e_CollectBtn")->SetActive(chestWaits);
}

void SandTreasureButton::OnBackHome() {
  SandTreasureActivity& treasure = Treasure();
  // The exchange comes first, so the request is used up even when there is no animator, and one
  // request plays the animation at most once.
  if (!std::exchange(treasure.isPlayHomeBtnAni, false) || !iconAni) return;
  _text->SetText(std::to_string(treasure.homeShowShovelNum));
  StartRoutine(CommonUtils::PlayAnimation(iconAni, "SandyTreasurereasure", "SandyTreasurereasure_idle"));
}

void SandTreasureButton::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  SandTreasureActivity& treasure = Treasure();
  SandTreasureRules& rules = treasure.Rules();
  // The rules may have changed since the last refresh, so a button still on screen may have
  // nothing behind it any more.
  if (!rules.IsShowEntrance()) return;
  if (rules.IsOpen()) {
    if (treasure.StorageSandyTreasure().IsOpenActivityJoinUI()) {
      treasure.OpenMain(false);
    } else {
      treasure.OpenPop(false, kJoinForm);
    }
  } else if (rules.IsPreviewOpen()) {
    treasure.OpenPop(false, kPreviewForm);
  }
  // Reported for each tap that gets past the entrance check, even when neither an open run nor a
  // preview led to a window.
  treasure.BITileSandytreasureIcon();
}

StorageSandyTreasureActivity& SandTreasureMain::Record() const { return Treasure().StorageSandyTreasure(); }

void SandTreasureMain::PrivateAwake() {
  animator = Get<Animator>();
  OnClick("Root/e_InfoButton", Bind(this, &SandTreasureMain::OnClickInfoButton));
  OnClick("Root/e_CloseButton", Bind(this, &SandTreasureMain::OnClick_CloseButton));
  OnClick("Root/e_CountBG/e_CountBtn", Bind(this, &SandTreasureMain::OnClickCountBtn));
  OnClick("Root/e_GuidePar/e_GuideBtn", Bind(this, &SandTreasureMain::OnClickGuideBtn));
  _boxPar = Child("Root/e_Play/e_BoxPar");
  _sandyPar = Child("Root/e_Play/e_SandyPar");
  _chestPar = Child("Root/e_ChestPar");
  _rewardSlider = Child<Slider>("Root/e_ChestPar/e_RewardSlider");
  _timeText = Child<LocalizeTextMeshProUGUI>("Root/e_TimeBG/e_TimeText");
  _countBG = Child("Root/e_CountBG");
  _countText = Child<LocalizeTextMeshProUGUI>("Root/e_CountBG/e_CountText");
  _countQiPao = Child("Root/e_CountQiPao");
  _boxRewardShowPar = Child("Root/e_BoxRewardShowPar");
  _itemAniPar = Child("Root/e_ItemAniPar");
  _complete = Child("Root/e_Play/e_Complete");
  _completeEffect = Child("Root/e_Play/e_Complete/e_CompleteEffect");
  _tipsPar = Child("Root/e_TipsPar");
  _tipInfo = Child<LocalizeTextMeshProUGUI>("Root/e_TipsPar/e_TipInfo");
  _guidePar = Child("Root/e_GuidePar");
  _guideTempPar = Child("Root/e_GuidePar/e_GuideTempPar");
  _guildHead = Child("Root/e_GuidePar/e_GuildHead");
  // The nodes are numbered from 1 and the array from 0, so step n of the guide uses _guide[n - 1].
  for (int k = 0; k < 3; ++k) _guide[k] = Child("Root/e_GuidePar/e_Guide" + std::to_string(k + 1));
  _mask = Child("Root/e_Mask");
  _play = Child("Root/e_Play");

  SandTreasureActivity& treasure = Treasure();
  // Makes sure the node has the view and gives it its treasure. The second argument is a null
  // pointer that only carries the type. The treasure has to be set before the view is used, as the
  // part reaches it through a plain pointer.
  const auto attach = [&treasure](const Ref<Node>& node, auto* type) {
    using View = std::remove_pointer_t<decltype(type)>;
    const Ref<View> view = node->GetOrAdd<View>();
    view->SetActivity(treasure);
    return view;
  };
  box1 = attach(Child("Root/e_Play/e_BoxPar/p_SandyTreasureBox1"), static_cast<P_SandyTreasureBoxBase*>(nullptr));
  box2 = attach(Child("Root/e_Play/e_BoxPar/p_SandyTreasureBox2"), static_cast<P_SandyTreasureBoxBase*>(nullptr));
  sandy1 = attach(Child("Root/e_Play/e_SandyPar/p_SandyTreasure1"), static_cast<P_SandyTreasureBase*>(nullptr));
  sandy2 = attach(Child("Root/e_Play/e_SandyPar/p_SandyTreasure2"), static_cast<P_SandyTreasureBase*>(nullptr));
  for (int k = 1; k <= kChests; ++k) {
    // Pushed in order of their names, so chests[k] is chest k of the record and of the strip,
    // counted from 0.
    chests.push_back(attach(Child("Root/e_ChestPar/p_SandyTreasureChestItem" + std::to_string(k)),
                            static_cast<P_SandyTreasureChestItemBase*>(nullptr)));
  }
  chestShowQiPao = attach(Child("Root/e_BoxRewardShowPar/p_SandyTreasureForm"), static_cast<ChestShowQiPao*>(nullptr));
  boxCanvasGroup = _boxPar->GetOrAdd<CanvasGroup>();
  sandyCanvasGroup = _sandyPar->GetOrAdd<CanvasGroup>();
  tipsCanvasGroup = _tipsPar->GetOrAdd<CanvasGroup>();

  _listening.Add(_traits.chestClickEvent, Bind(this, &SandTreasureMain::OnSandyTreasureChestItemClick));
  _listening.Add(_traits.chestRewardEvent, Bind(this, &SandTreasureMain::OnSandyTreasureChestGetReward));
  _listening.Add(_traits.tipsEvent, Bind(this, &SandTreasureMain::OnSandyTreasureShowTips));
}

void SandTreasureMain::OnOpenWindow(const Args&) {
  _runEnd = RunEnd(Treasure());
  FitPlay();
  InitViewInfo();
}

// The box and the board take what the screen leaves between the title and the chests, and shrink where that is short.
void SandTreasureMain::FitPlay() {
  constexpr float kAbove = 215, kBelow = 210, kPlayHeight = 940;
  const Ref<Node> screen = OwnNode().Parent();
  const float height = screen && screen->RectOrNull() ? screen->GetRect()->Height() : 0;
  // Update calls this each frame; the comparison makes that cheap and still lets the play area
  // follow a change of the screen's height.
  if (height <= 0 || height == _fittedHeight) return;
  _fittedHeight = height;
  // 425 units are kept for the title and the chests, and the rest is measured against the full
  // play height. A screen 1177 high leaves 752 of 940, a scale of 0.8. The scale never grows past
  // 1 and stops shrinking at 0.5.
  _play->SetLocalScale(std::clamp((height - kAbove - kBelow) / kPlayHeight, 0.5f, 1.f));
}

// Puts the window into a state that depends only on the record, undoing whatever animations left
// behind: alphas, scales, the mask and the places of both pairs. With all layers passed it shows
// the same end state that DisposePassCurProgress animates towards.
void SandTreasureMain::InitViewInfo() {
  getResData.clear();
  chestShowQiPao->SetActive(false);
  _countQiPao->SetActive(false);
  _mask->SetActive(false);
  _completeEffect->SetActive(false);

  const bool allDone = Treasure().Rules().IsAllPass();
  boxCanvasGroup->SetAlpha(allDone ? 0 : 1);
  _boxPar->SetActive(!allDone);
  sandyCanvasGroup->SetAlpha(allDone ? 0 : 1);
  _sandyPar->SetActive(!allDone);
  tipsCanvasGroup->SetAlpha(0);
  _tipsPar->SetActive(false);
  _complete->SetLocalScale(allDone ? 1.f : 0.f);
  _complete->SetActive(allDone);
  _countBG->SetActive(!allDone);
  _guidePar->SetActive(false);

  UpdateViewTimer();
  UpdateChestShow();
  UpdateSliderShow();
  UpdateShovelShow();
  if (!allDone) {
    // The first pair becomes the current one and stands in the middle, while the second waits to
    // the side. This has to be settled before UpdateInfo, which fills the current pair.
    showType = 1;
    box1->GetRect()->SetAnchoredPosition({0, 0});
    sandy1->GetRect()->SetAnchoredPosition({0, 0});
    box2->GetRect()->SetAnchoredPosition({kSlideOut, 0});
    sandy2->GetRect()->SetAnchoredPosition({kSlideOut, 0});
    UpdateInfo(Record().CurProgerss());
  }
  // Drops a check still waiting from an earlier call, so that the guide can't be started twice.
  StopRoutine(_guideCheck);
  _guideCheck = StartRoutine(CheckGuideNextFrame());
}

void SandTreasureMain::UpdateInfo(int layer) {
  // The box, the board and CheckProgress all work on this one list, so an item marked as found in
  // it counts for all three.
  curItemDatas = Treasure().Rules().GetItemDatasByProgress(layer);
  GetBox(true)->UpdateData(layer, *curItemDatas);
  const Ref<Canvas> own = Get<Canvas>();
  GetSandy(true)->UpdateData(
      layer, curItemDatas, own ? own->SortingOrder() : 0,
      Guard(this, [this](bool found) { OnSandyTreasureGridItemClick(found); }),
      Guard(this, [this](bool found, SandItem* item) { OnSandyTreasureGridItemAni(found, item); }));
}

void SandTreasureMain::UpdateChestShow() {
  const int passed = Record().CurProgerss();
  for (int k = 0; k < kChests; ++k) {
    // Locked until its layer is passed, then claimable until its index is in the record. With 2
    // layers passed and chest 0 claimed, chest 0 gets 2, chest 1 gets 1 and the others 0.
    const int state = k >= passed ? 0 : Record().GetChestsIndex().Contains(k) ? 2 : 1;
    chests[k]->UpdateData(k, state);
  }
}

void SandTreasureMain::UpdateSliderShow() {
  _rewardSlider->SetValue(static_cast<float>(Record().CurProgerss()) /
                          static_cast<float>(SandTreasureRules::allProgress));
}

void SandTreasureMain::UpdateShovelShow() { _countText->SetText(std::to_string(Record().ShovelNum())); }

void SandTreasureMain::UpdateViewTimer() { ShowTimeLeft(Treasure(), *_timeText, stopUpdate); }

void SandTreasureMain::Update() {
  FitPlay();
  // A bubble opened by this frame's tap stays for it.
  if (Input::MouseWentDown() && _pressFrame != Time::FrameCount()) {
    chestShowQiPao->SetActive(false);
    _countQiPao->SetActive(false);
  }
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  updaRate = 1;
  // Leaves before the timer is touched, so this window never shows the time of a run it wasn't
  // opened for.
  if (LaterRunStarted(Treasure(), _runEnd)) return CloseWindowWithinUIMgr(true);
  UpdateViewTimer();
}

void SandTreasureMain::OnSandyTreasureGridItemClick(bool isUnLockItem) {
  // Only a find blocks input, because its flight and a possible change of layer must not be
  // disturbed. After an empty dig the player can go on at once.
  if (isUnLockItem) _mask->SetActive(true);
  UpdateShovelShow();
}

void SandTreasureMain::OnSandyTreasureGridItemAni(bool isUnLockItem, SandItem* item) {
  if (isUnLockItem && item) OnSandyTreasureUnlockItem(*item);
}

void SandTreasureMain::OnSandyTreasureUnlockItem(SandItem& item) {
  // item.index is used as a child index under both parents, so the board and the box must keep
  // their children in the order of the item list.
  const Ref<Node> sourceNode = GetSandy(true)->SourceParent()->ChildAt(item.index);
  const Ref<Node> targetNode = GetBox(true)->TargetParent()->ChildAt(item.index);
  // The tap has already raised the mask. Each early way out has to lower it, or the window would
  // take no more taps.
  if (!sourceNode || !targetNode) return _mask->SetActive(false);
  const Ref<P_SandyTreasureSourceItemBase> source = sourceNode->Require<P_SandyTreasureSourceItemBase>();
  const Ref<P_SandyTreasureTargetItemBase> target = targetNode->Require<P_SandyTreasureTargetItemBase>();

  const Ref<Node> flying = Treasure().GetPoolObjByType(SandPoolKind::Flying);
  if (!flying) return _mask->SetActive(false);
  flying->SetParent(_itemAniPar.Get(), false);
  flying->ResetLocalPose();
  flying->SetActive(true);
  const Ref<P_SandyTreasureAniItemBase> view = flying->Require<P_SandyTreasureAniItemBase>();
  view->UpdateIconShow(item);
  const Ref<Node> icon = view->Icon();
  // The flying copy takes its starting place from the buried icon before that one is refreshed, so
  // the flight begins where the item was seen.
  icon->SetPosition(source->Icon()->Position());
  source->UpdateUnlock();

  const Ref<Node> goal = target->Icon();
  // Scale, turn and movement share one duration and a linear ease, so they end together and the
  // movement alone can carry the completion.
  tweens.push_back(Tweens::Scale(icon, goal->LocalScale(), unlockItemFlyTime).SetEase(Ease::Linear));
  tweens.push_back(Tweens::LocalRotate(icon, goal->LocalEulerAngles(), unlockItemFlyTime).SetEase(Ease::Linear));
  tweens.push_back(Tweens::Move(icon, goal->Position(), unlockItemFlyTime)
                       .SetEase(Ease::Linear)
                       .OnComplete(Guard(this, [this, target, flying] {
                         if (target) target->UpdateUnlock();
                         if (flying) Treasure().ReleasePoolObj(SandPoolKind::Flying, flying.Get());
                         // Asked only after the item has landed and the silhouette is filled. If
                         // the layer is complete the mask stays up and DisposePassCurProgress
                         // lowers it later.
                         if (CheckProgress()) {
                           _animationRoutines.push_back(StartRoutine(DisposePassCurProgress()));
                         } else {
                           _mask->SetActive(false);
                         }
                       })));
}

bool SandTreasureMain::CheckProgress() {
  // DisposePassCurProgress reads the record's progress as the layer to show next, so the record
  // has to have moved on by the time this returns true.
  curProgressIsComplete = Treasure().Rules().CheckProgress(*curItemDatas);
  return curProgressIsComplete;
}

Routine SandTreasureMain::DisposePassCurProgress() {
  const bool allDone = Treasure().Rules().IsAllPass();
  // From here on `true` means the pair that comes in and `false` the one just finished. The
  // incoming pair is filled before the first wait, and the finished one keeps its items on screen.
  ChangeShowType();
  if (!allDone) UpdateInfo(Record().CurProgerss());
  UpdateChestShow();
  const Ref<P_SandyTreasureBoxBase> finished = GetBox(false);
  // The finished box plays its animation to the end before anything slides or fades.
  co_await CommonUtils::PlayAnimation(finished->BoxAnimator(), "p_SandyTreasureBox", {}, nullptr, false);
  // Not awaited, so it doesn't hold up the slide. The two boxes take turns, and the incoming one
  // may still stand in the last pose of its own finished animation.
  _animationRoutines.push_back(StartRoutine(
      CommonUtils::PlayAnimation(GetBox(true)->BoxAnimator(), "p_SandyTreasureBox_idle", {}, nullptr, false)));
  if (!allDone) {
    const float target =
        static_cast<float>(Record().CurProgerss()) / static_cast<float>(SandTreasureRules::allProgress);
    const Ref<Slider> slider = _rewardSlider;
    tweens.push_back(Tweens::Float([slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); },
                                   target, unlockProgressAniTime)
                         .SetEase(Ease::Linear)
                         .SetTarget(slider.Get()));
    // A pair that slid out earlier stands at -kSlideOut. Without this step it would come back in
    // from the left instead of the right from the third layer on.
    GetBox(true)->GetRect()->SetAnchoredPosition({kSlideOut, 0});
    GetSandy(true)->GetRect()->SetAnchoredPosition({kSlideOut, 0});
    tweens.push_back(Tweens::LocalMoveX(GetBox(false), -kSlideOut, unlockProgressAniTime).SetEase(Ease::Linear));
    tweens.push_back(Tweens::LocalMoveX(GetBox(true), 0, unlockProgressAniTime).SetEase(Ease::Linear));
    tweens.push_back(Tweens::LocalMoveX(GetSandy(false), -kSlideOut, unlockProgressAniTime).SetEase(Ease::Linear));
    // The four slides last equally long, so the last one's end is the end of them all and input
    // can return.
    tweens.push_back(Tweens::LocalMoveX(GetSandy(true), 0, unlockProgressAniTime)
                         .SetEase(Ease::Linear)
                         .OnComplete(Guard(this, [this] { _mask->SetActive(false); })));
    co_return;
  }
  // After the last layer the shared parents fade, which takes both pairs with them, and no new
  // pair slides in.
  const Ref<CanvasGroup> box = boxCanvasGroup, sandy = sandyCanvasGroup;
  const Ref<Node> boxPar = _boxPar, sandyPar = _sandyPar;
  tweens.push_back(Tweens::Float([box] { return box->Alpha(); }, [box](float a) { box->SetAlpha(a); }, 0, finishAniTime)
                       .SetEase(Ease::Linear)
                       .SetTarget(box.Get())
                       .OnComplete([boxPar] {
                         if (boxPar) boxPar->SetActive(false);
                       }));
  tweens.push_back(
      Tweens::Float([sandy] { return sandy->Alpha(); }, [sandy](float a) { sandy->SetAlpha(a); }, 0, finishAniTime)
          .SetEase(Ease::Linear)
          .SetTarget(sandy.Get())
          .OnComplete([sandyPar] {
            if (sandyPar) sandyPar->SetActive(false);
          }));
  _complete->SetActive(true);
  _countBG->SetActive(false);
  // Set in the same step as the activation, so the picture grows from nothing instead of showing
  // at full size first.
  _complete->SetLocalScale(0.f);
  tweens.push_back(Tweens::Scale(_complete, 1.f, finishAniTime).SetEase(Ease::Linear).OnComplete(Guard(this, [this] {
    // Switched off and on again so that the effect starts from its beginning.
    _completeEffect->SetActive(false);
    _completeEffect->SetActive(true);
    _mask->SetActive(false);
  })));
}

void SandTreasureMain::OnSandyTreasureChestItemClick(const BaseEvent& event) {
  // The event carries the rewards, the chest's world position and, optionally, the chest's index,
  // which only the leaning over the end chests needs.
  if (!chestShowQiPao || event.datas.Size() < 2) return;
  chestShowQiPao->SetActive(true);
  chestShowQiPao->SetData(event.datas[0].Get<ResList>());
  const bool overEndChests = _traits.bubbleLean == SandTraits::BubbleLean::overEndChests;
  if (overEndChests && event.datas.Size() > 2) chestShowQiPao->LeanOver(event.datas[2].Get<int>());
  const Vec3 world = event.datas[1].Get<Vec3>();
  const Vec3 local = _boxRewardShowPar->InverseTransformPoint(world);
  chestShowQiPao->OwnNode().SetLocalPosition({local.x, local.y + kBubbleRise, 0});
  // Has to follow the placement, since it compares where the bubble now stands with the edges of
  // the window.
  if (!overEndChests) chestShowQiPao->KeepWithin(OwnNode().GetRect()->WorldRect());
  _pressFrame = Time::FrameCount();
}

void SandTreasureMain::OnSandyTreasureChestGetReward(const BaseEvent& event) {
  if (event.datas.Size() < 1) return;
  // Claimed rewards are only gathered here. They are handed over when the window closes, so
  // several chests end up in one animation.
  for (const ResData& reward : event.datas[0].Get<ResList>()) getResData.push_back(reward);
}

void SandTreasureMain::OnSandyTreasureShowTips(const BaseEvent& event) {
  if (event.datas.Size() < 1) return;
  // A new tip replaces the old one at whatever stage that is; a stay or hide left running would
  // fade the new text out too early.
  tipShowTween.Kill();
  tipStayTween.Kill();
  tipHideTween.Kill();
  _tipInfo->SetText(event.datas[0].Get<std::string>());
  _tipsPar->SetActive(true);
  const Ref<CanvasGroup> fade = tipsCanvasGroup;
  fade->SetAlpha(0);
  const auto fadeTo = [fade](float alpha) {
    return Tweens::Float([fade] { return fade->Alpha(); }, [fade](float a) { fade->SetAlpha(a); }, alpha, tipsAniTime)
        .SetEase(Ease::Linear)
        .SetTarget(fade.Get());
  };
  // Each stage starts the next and keeps its tween in a member, so both a new tip and OnDestroy
  // can stop the chain anywhere. A tip left alone lasts two fades and the stay between them.
  tipShowTween = fadeTo(1).OnComplete(Guard(this, [this, fadeTo] {
    tipStayTween = Tweens::DelayedCall(tipsStayAniTime, Guard(this, [this, fadeTo] {
                                         tipHideTween =
                                             fadeTo(0).OnComplete(Guard(this, [this] { _tipsPar->SetActive(false); }));
                                       }));
  }));
}

Routine SandTreasureMain::CheckGuideNextFrame() {
  // The guide copies and measures its targets, so it waits until the frame that set up the window
  // is over.
  co_await EndOfFrame();
  CheckGuide();
}

void SandTreasureMain::CheckGuide() {
  if (Record().GuideIsComplete()) return;
  // Recorded as the guide starts, not as it ends, so closing the window halfway through doesn't
  // bring it back.
  Record().SetGuideIsComplete(true);
  _guidePar->SetActive(true);
  curGuideState = 0;
  DisposeGuide();
}

// Each step copies its target over the dimmer, where the target is, with the pointer and the bubble beside it.
void SandTreasureMain::DisposeGuide() {
  // CheckGuide starts at 0 and each tap comes here again, so states 1 to 3 are the steps and 4
  // clears the last copy and closes the guide.
  ++curGuideState;
  for (int k = 0; k < 3; ++k) _guide[k]->SetActive(curGuideState == k + 1);
  _guildHead->SetActive(false);
  _guildHead->SetActive(true);
  if (curGuideTempObj) curGuideTempObj->Destroy();
  curGuideTempObj = nullptr;
  if (curGuideState > 3) {
    _guidePar->SetActive(false);
    return;
  }
  Ref<Node> target;
  if (curGuideState == 1) {
    const Ref<P_SandyTreasureGridItemBase> cell = GetSandy(true)->Cell(kGuideCell);
    if (cell) target = cell->GetNode();
  } else if (curGuideState == 2) {
    target = _countBG;
  } else {
    target = chests.front()->GetNode();
  }
  const SandGuideOffsets& offsets = _traits.guide[curGuideState - 1];
  if (!target) {
    // Without a target the step shows only its bubble, and the next tap still moves the guide on.
    _guildHead->SetActive(false);
    return;
  }
  const Vec3 world = target->Position();
  // Taken in the space of _guideTempPar but also used for the bubble and the pointer, which hang
  // directly under the guide's node. The two spaces have to match for the three to line up.
  const Vec3 at = _guideTempPar->InverseTransformPoint(world);
  curGuideTempObj = target->Clone(target->Parent().Get());
  curGuideTempObj->SetName("GuideCopy");
  curGuideTempObj->ResetLocalPose();
  curGuideTempObj->SetParent(_guideTempPar.Get(), false);
  curGuideTempObj->SetLocalPosition(at);
  // The copy only shows the target: the guide's button takes the tap.
  for (const Ref<Button>& button : curGuideTempObj->GetAllInChildren<Button>(true)) button->SetEnabled(false);
  const Ref<Node>& bubble = _guide[curGuideState - 1];
  bubble->SetLocalPosition({at.x + offsets.bubbleX, at.y + offsets.bubbleY, 0});
  KeepInside(*bubble, OwnNode().GetRect()->WorldRect());
  _guildHead->SetLocalPosition({at.x + offsets.headX, at.y + offsets.headY, 0});
  // The margin leaves room for the finger's tapping movement, so that it stays inside the window
  // too.
  KeepInside(*_guildHead, OwnNode().GetRect()->WorldRect(), kFingerTap);
  const Rect shown = curGuideTempObj->GetRect()->WorldRect();
  // The tail and the finger are aimed last, because KeepInside may have moved both nodes away from
  // their planned places.
  TailOver(*bubble, shown);
  AimAt(*_guildHead, shown);
}

void SandTreasureMain::OnClickGuideBtn() { DisposeGuide(); }

void SandTreasureMain::OnClickInfoButton() { Treasure().OpenInfo(); }

void SandTreasureMain::OnClickCountBtn() {
  _countQiPao->SetActive(true);
  _pressFrame = Time::FrameCount();
}

void SandTreasureMain::OnClick_CloseButton() {
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide());
}

Routine SandTreasureMain::CloseAfterHide() {
  if (animator) co_await CommonUtils::PlayAnimation(animator, "ArcheryPopInfo_hide");
  isPlayingAnim = false;
  // Taken out of the window before it closes and held by value in the callback, which therefore
  // doesn't depend on the window still being there.
  ResList rewards = std::move(getResData);
  CloseWindowWithinUIMgr(true, [rewards] {
    if (!rewards.empty()) BackHomeControl::StartResUpdateAnim(rewards);
  });
}

void SandTreasureMain::OnDestroy() {
  // The boards go first: releasing them stops dig effects that would otherwise call back into this
  // window, and only then are the pooled parts taken back.
  for (const Ref<P_SandyTreasureBase>& board : {sandy1, sandy2}) {
    if (board) board->Release();
  }
  Treasure().ReleaseAllPoolObj();
  // Flights, slides and fades are stopped so that their completions don't act on a window that is
  // going away.
  for (const Tween& tween : tweens) tween.Kill();
  tweens.clear();
  tipShowTween.Kill();
  tipStayTween.Kill();
  tipHideTween.Kill();
  for (const Ref<P_SandyTreasureChestItemBase>& chest : chests) {
    if (chest) chest->ClearTweens();
  }
  StopRoutine(_guideCheck);
  // Ends a change of layer that is still waiting for its box animation and would otherwise go on
  // to start new tweens.
  for (RoutineHandle& routine : _animationRoutines) StopRoutine(routine);
  _animationRoutines.clear();
}

}  // namespace velmora

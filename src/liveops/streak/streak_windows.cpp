/*
 * Runs the ladder's invitation, its box reward window and its entry in the lobby. The entry
 * decides on a tap whether the invitation, the announcement or the map opens, and keeps its number
 * and time current with a routine that ticks each second. Both windows play their hiding animation
 * before they close and hand the follow-up action to the close call. A flag set by the first tap
 * keeps further taps from starting a second close.
 */
#include "liveops/streak/streak_windows.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/m3_game_helper.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

constexpr int kJoinForm = 1, kPreviewForm = 0;
// Five rewards split into three on the first row and two on the second.
constexpr int kFirstRowRewards = 3;

Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

// Both ladders' windows name their closing states alike.
constexpr auto kPopHide = "StreakBallonPop_hide", kCollectHide = "StreakBallonCollect_hide";

SpritePtr BoxSprite(const StreakLadderTraits& traits, std::string_view state, int art) {
  const std::string name = std::string(traits.boxSprite) + "_" + std::string(state) + "_" + std::to_string(art);
  return ResourcesManager::Instance().GetSpriteVariant(traits.atlas, name);
}

}  // namespace

void StreakLadderPop::PrivateAwake() {
  isPlayingAnim = false;
  _animator = Get<Animator>();
  OnClick("Root/e_PlayBtn", Bind(this, &StreakLadderPop::OnClickPlayBtn));
  OnClick("Root/BG/e_Close", Bind(this, &StreakLadderPop::OnClick_Close));
}

void StreakLadderPop::OnOpenWindow(const Args& args) {
  // Opened without arguments, the window keeps the form it had, which is the preview (0) at first.
  if (args.Size() > 0) showType = args[0].Get<int>();
  // Stored as soon as the invitation is shown, not when play is pressed. After that a tap on the
  // lobby entry goes straight to the map, even if the player closed this window.
  if (showType == kJoinForm) Ladder().Storage().SetIsOpenActivityJoinUI(true);
  Child<LocalizeTextMeshProUGUI>("Root/e_PlayBtn/e_Text")
      ->SetText(Localized(showType != kPreviewForm ? "UI_button_play" : "UI_AirshipRace_pre_button"));
  Child<LocalizeTextMeshProUGUI>("Root/e_InfoText")
      ->SetText(showType != kPreviewForm ? Localized(_traits.joinText)
                                         : Localized(_traits.previewText, Ladder().Rules().GetOpenLevel()));
  ShowPlay();
}

void StreakLadderPop::Update() {
  // The ladder can end while the window stays open, so the time left is looked at again about once
  // a second.
  _sinceShown += Time::DeltaTime();
  if (_sinceShown < 1) return;
  _sinceShown = 0;
  ShowPlay();
}

// Once the ladder has ended, the invitation offers no play: there is no map left to climb.
void StreakLadderPop::ShowPlay() {
  // The preview's button starts a normal level and not the ladder, so it stays whatever time is
  // left. In the other form this only ever hides the button; nothing here shows it again.
  if (showType == kPreviewForm) return;
  const StreakLadderActivity& ladder = Ladder();
  if (ladder.GetActivityLeftTime() <= 0) Child("Root/e_PlayBtn")->SetActive(false);
}

void StreakLadderPop::OnClickPlayBtn() {
  // The exchange returns the old value: the first tap reads false and goes on, later ones read
  // true and stop. Play and close share the flag, so only one of them can win.
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide(true));
}

void StreakLadderPop::OnClick_Close() {
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide(false));
}

Routine StreakLadderPop::CloseAfterHide(bool play) {
  if (_animator) co_await CommonUtils::PlayAnimation(_animator, kPopHide);
  isPlayingAnim = false;
  CloseWindowWithinUIMgr(true, play ? Bind(this, &StreakLadderPop::OnPlay) : Action<>());
}

void StreakLadderPop::OnPlay() {
  StreakLadderActivity& ladder = Ladder();
  if (showType != kPreviewForm) {
    // Checked here and not at the tap, since the ladder may have ended or gone into its reward
    // phase while the window was hiding.
    if (ladder.Rules().IsOpen() && !ladder.IsActivityInReward()) ladder.OpenMain(true);
  } else if (M3GameHelper::IsPlayCheck()) {
    SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  }
}

void StreakLadderCollect::PrivateAwake() {
  _animator = Get<Animator>();
  tempItem = ResourcesManager::Instance().LoadResource<Layout>(_traits.layouts.collectItem);
  OnClick("Root/e_CollectBtn", Bind(this, &StreakLadderCollect::OnClickCollectBtn));
}

void StreakLadderCollect::OnOpenWindow(const Args& args) {
  if (args.Size() > 0) rewardList = args[0].Get<ResList>();
  if (args.Size() > 1) _onCloseCallBack = args[1].Get<Action<>>();
  if (args.Size() > 2) boxResId = args[2].Get<int>();
  const Ref<Node> rows[] = {Child("e_RewardGroup1"), Child("e_RewardGroup2")};
  // Clears the items of an earlier opening, which would otherwise stand beside the new ones.
  for (const Ref<Node>& row : rows) row->DestroyChildren();
  for (size_t i = 0; i < rewardList.size() && tempItem; ++i) {
    const Ref<Node> item = tempItem->Instantiate(rows[i < kFirstRowRewards ? 0 : 1].Get());
    item->ResetLocalPose();
    item->Child<Image>("e_Icon")->SetSprite(rewardList[i].GetIconSprite());
    item->Child<LocalizeTextMeshProUGUI>("e_NumberText")->SetText(rewardList[i].GetTimesStr());
  }
  // With three rewards or fewer the second row is empty and is hidden.
  rows[1]->SetActive(rewardList.size() > kFirstRowRewards);
  Child<Image>("Root/Box/e_di")->SetSprite(BoxSprite(_traits, "di", boxResId));
  Child<Image>("Root/Box/e_di/e_kai")->SetSprite(BoxSprite(_traits, "open", boxResId));
  Child<Image>("Root/Box/e_di/e_guan")->SetSprite(BoxSprite(_traits, "close", boxResId));
}

void StreakLadderCollect::OnClickCollectBtn() {
  if (std::exchange(isPlayingAnim, true)) return;
  StartRoutine(CloseAfterHide());
}

Routine StreakLadderCollect::CloseAfterHide() {
  if (_animator) co_await CommonUtils::PlayAnimation(_animator, kCollectHide);
  isPlayingAnim = false;
  // The callback is moved out as it is handed over, so a later opening that brings none cannot run
  // this one again.
  CloseWindowWithinUIMgr(true, std::exchange(_onCloseCallBack, {}));
}

Ref<Component> StreakLadderInlet::CreateHomeUI(const StreakLadderTraits& traits, Node* parent) {
  if (!StreakLadderActivity::Of(traits).Rules().IsShowEntrance()) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(traits.layouts.inlet);
  if (!layout) return nullptr;
  return layout->Instantiate(parent)->Get<StreakLadderInlet>();
}

void StreakLadderInlet::Awake() {
  Aux_ItemBase::Awake();
  iconAni = Get<Animator>();
  leftAuxItemBaseSortType = _traits.leftSortType;
  Count = Child("Count");
  _countText = Child<LocalizeTextMeshProUGUI>("Count/e_CountText");
  _textTime = Child<LocalizeTextMeshProUGUI>("TimeGroup/e_TextTime");
  // Hidden until UpdateUI or the way home finds that the entrance may show.
  SetActive(false);
  LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_BACKHOMED, Bind(this, &StreakLadderInlet::OnBackHome));
}

void StreakLadderInlet::OnDestroy() {
  // Ends the subscription made in Awake, so the dispatcher does not call an entry that is gone.
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_GAME_BACKHOMED, Bind(this, &StreakLadderInlet::OnBackHome));
}

void StreakLadderInlet::OnBackHome() {
  if (!Ladder().Rules().IsShowEntrance()) return;
  if (!Ladder().Rules().isVictoryPlayAni) return UpdateUI();
  // Cleared before the climb starts, so one win plays it once. The entry is then shown first, as
  // it may still be hidden from Awake and the climb would go unseen.
  Ladder().Rules().isVictoryPlayAni = false;
  SetActive(true);
  StartRoutine(PlayClimb());
}

Routine StreakLadderInlet::PlayClimb() {
  if (iconAni) {
    co_await CommonUtils::PlayAnimation(iconAni, std::string(_traits.inletOpen), std::string(_traits.inletIdle));
  }
  // Only now does the number move to the new layer, after the animation. Without an animator it
  // changes at once.
  Ladder().Rules().RefreshHomeBtnShowLayerNum();
  UpdateUI();
}

void StreakLadderInlet::UpdateUI() {
  StreakLadderRules& rules = Ladder().Rules();
  if (SceneFsm::Instance().IsInHome()) {
    rules.CheckLevelResult();
    // With a climb still to play, the old number is kept for PlayClimb to replace; refreshing here
    // would give the new layer away early.
    if (!rules.isVictoryPlayAni) rules.RefreshHomeBtnShowLayerNum();
  }
  SetActive(rules.IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return;
  UpdateTimer();
  // UpdateUI can run many times, and without the stop each call would leave one more ticking
  // routine behind.
  StopRoutine(_timer);
  _timer = StartRoutine(UpdateTimerEverySecond());
}

Routine StreakLadderInlet::UpdateTimerEverySecond() {
  constexpr float kInterval = 1;
  // Waits before its first update because UpdateUI has just made one. The loop ends when
  // UpdateTimer hides the entry, and the next UpdateUI that shows it starts a new one.
  while (OwnNode().ActiveSelf()) {
    co_await Seconds(kInterval);
    UpdateTimer();
  }
}

void StreakLadderInlet::UpdateTimer() {
  StreakLadderRules& rules = Ladder().Rules();
  SetActive(rules.IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return;
  const bool open = rules.IsOpen();
  // In the preview there is no layer to show yet, so only the time is left visible.
  Count->SetActive(open);
  if (open) _countText->SetText(std::to_string(rules.GetHomeBtnShowLayerNum()));
  _textTime->SetText(Ladder().GetActivityLeftTimeString());
}

void StreakLadderInlet::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  StreakLadderActivity& ladder = Ladder();
  if (!ladder.Rules().IsShowEntrance()) return;
  if (ladder.Rules().IsOpen()) {
    // The first tap on an open ladder leads to the invitation, which sets this flag as it opens;
    // later taps lead to the map.
    if (ladder.Storage().IsOpenActivityJoinUI()) {
      ladder.OpenMain(false);
    } else {
      ladder.OpenPop(false, kJoinForm);
    }
  } else if (ladder.Rules().IsPreviewOpen()) {
    ladder.OpenPop(false, kPreviewForm);
  }
  // Reached whichever window was opened, and also when none was, but not when the entrance is no
  // longer to show.
  ladder.BIIcon();
}

}  // namespace velmora

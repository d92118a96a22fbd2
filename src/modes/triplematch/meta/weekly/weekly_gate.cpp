/*
 * Shows the lobby's weekly challenge panel and the claim window that a filled step opens. A level
 * result reaches the panel as an event, the won items go into the model first, and only then do
 * they fly in while the label and bar catch up. A full bar opens the claim window, whose finish
 * action returns to the panel to show the next step and any items carried over. The lobby's task
 * chain waits during this, so the paths that end the weekly task have to finish it.
 */
#include "modes/triplematch/meta/weekly/weekly_gate.h"

#include <fmt/format.h>

#include "economy/fx/fly_effect_manager.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/timing/time.h"
#include "framework/utils/time_utils.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/screens_port.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "network/server_time.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr float kTweenSeconds = 0.2f;
// Seven days: 7 × 24 × 3600 × 1000. Added to the present time, it lands in the week after the
// running one.
constexpr int64_t kWeekMs = 604'800'000;

WeeklyChallengeController& Controller() { return WeeklyChallengeController::Instance(); }
TMatchWeeklyChallengeModel& Model() { return Controller().model(); }

// What a won level brought to the week: nothing while the week cannot take it.
int CollectCnt(const RcLevelData& level) {
  // Called only when the level counts for the week, but the model is asked again here, since the
  // panel's state may be older than the model's.
  TMatchWeeklyChallengeModel& model = Model();
  if (!model.IsUnlock() || model.IsClaimedAll()) return 0;
  const auto week = model.GetCurWeeklyChallengeCfg();
  if (!week) return 0;
  // The week names its item by inventory id, while a level counts by match id, so the item's
  // config translates one into the other. If the config gives MatchItemId 7 and the level's
  // tripleItems holds 7 → 9, the result is 9.
  const auto config = ItemModel::Instance().GetConfigById(week->CollectItemId);
  if (!config) return 0;
  const auto found = level.tripleItems.find(config->MatchItemId);
  return found == level.tripleItems.end() ? 0 : found->second;
}

// Plan(3, 10) gives "3/10".
std::string Plan(int count, int of) { return fmt::format("{0}/{1}", count, of); }

}  // namespace

// Does nothing when the task system is absent or disabled, so callers need not know whether a
// chain is running.
void RcWeeklyChallengeGate::FinishChainTask() {
  if (RcLobTaskSystem::HasInstance() && RcLobTaskSystem::Instance().Enable)
    RcLobTaskSystem::Instance().FinishCurrentTask();
}

void RcWeeklyChallengeGate::Awake() {
  // Has to come first: ResetState and the countdown below both read the model.
  Controller().InitModel();
  _lock = Child("Lock");
  _unOpen = Child("UnOpen");
  _play = Child("Play");
  _finish = Child("Finish");
  _offline = Child("Offline");
  ResetState();
  const Ref<Button> button = Child<Button>("GateButton");
  // Drops listeners already on the button, so one click runs OnClick once.
  button->onClick.Clear();
  button->onClick.Add(Bind(this, &RcWeeklyChallengeGate::OnClick));
  _listening.Add(WeeklyChallengeController::kStateResetEvent, Bind(this, &RcWeeklyChallengeGate::ResetState));
  _listening.Add(TMatchResultExecuteEvent::kType, Bind(this, &RcWeeklyChallengeGate::OnResultExecute));
  _listening.Add(RcWeeklyChaAddCoCotEvt::kType, Bind(this, &RcWeeklyChallengeGate::OnDebugAdd));
  RefreshCountDown();
}

void RcWeeklyChallengeGate::OnDestroy() {
  // The completion callbacks and the claim window's return all work on this panel, so its running
  // tweens end with it. Tweens that target the slider itself are not covered by the three handles
  // and are killed separately below.
  for (const Tween& running : {tween, tween2, tween3}) running.Kill();
  if (_playPrgsView && _playPrgsView->Slider) Tweens::Kill(_playPrgsView->Slider.Get());
  GateStateType = StateType::Lock;
  _listening.Clear();
}

// The flag covers the flight, the handles cover the count and the bar. Each handle must be set to
// null on completion, or the panel would count as busy and Update would hold back the end of the
// week.
bool RcWeeklyChallengeGate::InAction() const { return flying || tween || tween2 || tween3; }

void RcWeeklyChallengeGate::ResetState(const BaseEvent&) {
  // _offline is left out because it depends on the clock alone and is set for every state further
  // down.
  for (const Ref<Node>& node : {_lock, _unOpen, _play, _finish}) node->SetActive(false);
  // Only the Play branch sets it again, so in the other states RefreshCountDown has nothing to
  // write to.
  countDownText = nullptr;
  WeeklyChallengeController& controller = Controller();
  TMatchWeeklyChallengeModel& model = controller.model();
  // The order decides: a locked player sees the lock whatever the week holds, and an ended week
  // shows as UnOpen even if all its steps were claimed.
  if (!model.IsUnlock()) {
    stateType = StateType::Lock;
  } else if (model.storage().CurWeekId() == 0 || model.GetCurWeekLeftTime() <= 0) {
    // A week that has ended shows none of its progress until the next starts, which waits for the server's clock.
    stateType = StateType::UnOpen;
  } else if (model.IsClaimedAll()) {
    // A week without steps also lands here, since the model reports it as claimed.
    stateType = StateType::Finish;
  } else {
    stateType = StateType::Play;
  }
  switch (stateType) {
    case StateType::Lock: {
      _lock->SetActive(true);
      _lock->Child<LocalizeTextMeshProUGUI>("Text")->SetText(
          LocalizationManager::Instance().GetLocalizedStringWithFormat("UI_weekchallenge_2",
                                                                       RcModel::Instance().WeeklyChallengeUnlcok()));
      break;
    }
    case StateType::UnOpen: _unOpen->SetActive(true); break;
    case StateType::Finish: _finish->SetActive(true); break;
    case StateType::Play: {
      _play->SetActive(true);
      countDownText = _play->Child<LocalizeTextMeshProUGUI>("TimeGroup/Text");
      // The view is attached on the first entry into Play and kept, so later resets only refresh
      // it.
      if (_playPrgsView) {
        _playPrgsView->Refresh();
      } else {
        _playPrgsView = _play->Child("TaskSlider")->GetOrAdd<RcWeeklyChallengePrgs>();
      }
      _playPrgsView->SetColor(!controller.alreadySyncWithServer);
      break;
    }
  }
  _offline->SetActive(!controller.alreadySyncWithServer);
  GateStateType = stateType;
  RefreshCountDown();
}

void RcWeeklyChallengeGate::RefreshCountDown() {
  if (countDownText) countDownText->SetText(Model().GetCurWeekLeftTimeString());
}

void RcWeeklyChallengeGate::Update() {
  constexpr float kCountDownSeconds = 1;
  // Adds up frame times so the text is rewritten about once a second, not every frame. The
  // remainder is dropped: reaching 1.02 starts again from 0.
  _tick += Time::DeltaTime();
  if (_tick <= kCountDownSeconds) return;
  _tick = 0;
  const bool weekShown = stateType == StateType::Play || stateType == StateType::Finish;
  // A week that runs out while the lobby is open is noticed here. During an animation the switch
  // waits for a later tick, because a reset would hide the bar that is still moving.
  if (weekShown && !InAction() && Model().GetCurWeekLeftTime() <= 0) return ResetState();
  RefreshCountDown();
}

void RcWeeklyChallengeGate::OnClick() {
  RcWeeklyChallengeConfigManager& config = RcWeeklyChallengeConfigManager::Instance();
  const int64_t now = static_cast<int64_t>(TimeUtils::ServerMilliseconds());
  switch (stateType) {
    case StateType::Finish: {
      auto pars = std::make_shared<RcWeeklyChallengePars>();
      // This week is done, so the window is given the week that covers the same moment seven days
      // on. The Lock case below asks for the present week instead.
      pars->expectWeekId = config.GetSuitableWeekId(now + kWeekMs);
      pars->disableUnlockText = true;
      RcWeeklyChallengeLock::Open(pars);
      break;
    }
    case StateType::Play: RcWeeklyChallenge::Open(); break;
    case StateType::Lock: {
      auto pars = std::make_shared<RcWeeklyChallengePars>();
      pars->expectWeekId = config.GetSuitableWeekId(now);
      RcWeeklyChallengeLock::Open(pars);
      break;
    }
    case StateType::UnOpen: break;
  }
}

void RcWeeklyChallengeGate::OnResultExecute(const BaseEvent& event) {
  const auto& result = event.As<TMatchResultExecuteEvent>();
  if (result.ExecuteType != TMatchResultExecuteType::WeeklyChallenge) return;
  // The null test stands first, and a false result also keeps the dereference in the next line
  // from running.
  const bool counts =
      result.LevelData && result.LevelData->win && stateType == StateType::Play && Controller().alreadySyncWithServer;
  const int cnt = counts ? CollectCnt(*result.LevelData) : 0;
  // Nothing to show, so the chain moves on at once. Otherwise it stays held until the bar
  // animation or the claim window is through.
  if (cnt == 0) return FinishChainTask();
  AddCollectCnt(cnt);
}

void RcWeeklyChallengeGate::OnDebugAdd(const BaseEvent& event) {
  // Goes around the win, state and clock checks that a level result has to pass.
  AddCollectCnt(event.As<RcWeeklyChaAddCoCotEvt>().Num);
}

void RcWeeklyChallengeGate::AddCollectCnt(int cnt) {
  const auto week = Model().GetCurWeeklyChallengeCfg();
  // The model is changed before anything moves. What follows only displays the returned figures,
  // so an interrupted animation loses no items.
  const TMatchWeeklyChallengeModel::Added added = Model().AddCollectCnt(cnt);
  // Without a step or a bar there is nothing to animate; the panel is redrawn from the model and
  // the chain released.
  if (!added.step || !_playPrgsView) {
    ResetState();
    return FinishChainTask();
  }
  const Ref<RcWeeklyChallengeGate> self(this);
  // Runs when the items land, possibly after the panel is gone; the chain is released even then.
  // With 7 items before and 10 after in a step of 10, the label counts from 7/10 to 10/10 while
  // the bar runs to 1, and the bar's completion hands over to OnBarFull.
  const auto arrive = [self, added] {
    if (!self) return FinishChainTask();
    // The tweens start within this same call, so InAction does not report a pause between flight
    // and count.
    self->flying = false;
    const Ref<RcWeeklyChallengePrgs> view = self->_playPrgsView;
    const int of = added.step->CollectNum;
    self->tween.Kill();
    self->tween = Tweens::Int(added.before, added.after, kTweenSeconds,
                              Guard(view.Get(), [view, of](int shown) { view->PlanText->SetText(Plan(shown, of)); }))
                      .SetTarget(self.Get())
                      .OnComplete(Guard(self.Get(), [self] { self->tween = nullptr; }));
    self->tween3.Kill();
    self->tween3 = Tweens::Float(Guard(view.Get(), [view] { return view->Slider->Value(); }),
                                 Guard(view.Get(), [view](float value) { view->Slider->SetValueWithoutNotify(value); }),
                                 added.progress, kTweenSeconds)
                       .SetTarget(self.Get())
                       .OnComplete(Guard(self.Get(), [self, added] {
                         self->tween3 = nullptr;
                         if (added.progress < 1) return FinishChainTask();
                         self->OnBarFull(added);
                       }));
  };
  // With no new items, as when RewardFinish passes 0, there is no flight and the bar moves
  // straight away.
  if (cnt < 1 || !week) return arrive();
  flying = true;
  ResFlyFunc::Instance().PlayItemAdd(week->CollectItemId, cnt, tripleMatchScreens->LobbyLevelButtonTop(), arrive);
}

void RcWeeklyChallengeGate::OnBarFull(TMatchWeeklyChallengeModel::Added added) {
  TMatchWeeklyChallengeModel& model = Model();
  const auto week = model.GetCurWeeklyChallengeCfg();
  auto pars = std::make_shared<RcWeeklyChallengeGetRewardPars>();
  pars->curItem = RcWeeklyChallengePrgs::CreateViewParam(*added.step, week.get());
  // The last step has no successor, and GetCurLevelReward would return that same step again once
  // the ladder is done. With 5 steps, step 4 offers a next item and step 5 does not.
  if (added.stepNumber < static_cast<int>(model.GetCurWeekRewards().size())) {
    if (const auto next = model.GetCurLevelReward())
      pars->nextItem = RcWeeklyChallengePrgs::CreateViewParam(*next, week.get());
  }
  const Ref<Node> rewardNode = _playPrgsView->RewardGroup();
  pars->src = rewardNode;
  // Empty because the model already paid the reward when the items were added; granting here would
  // pay twice.
  pars->claim = [] {};
  pars->finish = Guard(this, [this, next = pars->nextItem] { RewardFinish(next); });
  // The window shows the reward flying out of this spot, so the panel's own copy is hidden until
  // RewardFinish turns it on again.
  rewardNode->SetActive(false);
  RcWeeklyChallengeGetReward::Open(pars);
}

void RcWeeklyChallengeGate::RewardFinish(std::optional<UitRcWeeklyChallengeItemPars> nextItem) {
  TMatchWeeklyChallengeModel& model = Model();
  // After the last step there is no next reward to put in place, so the panel just switches to its
  // closing state.
  if (model.IsClaimedAll()) {
    FinishChainTask();
    return ResetState();
  }
  const Ref<Node> rewardNode = _playPrgsView->RewardGroup();
  rewardNode->SetActive(true);
  if (nextItem && _playPrgsView->RewardView) _playPrgsView->RewardView->Refresh(*nextItem);
  // Must precede the tweens below: it refreshes the bar to the model's figures, which would
  // overwrite their starting values.
  ResetState();
  const float progress = model.GetCurLevelProgress();
  // Items carried over that fill the next step too: its claim comes next, and the lobby's popups wait for it (its
  // end lets them go on, once).
  if (progress >= 1) return AddCollectCnt(0);
  // Released before the carried items are counted up, so the lobby does not wait for that last
  // short animation.
  FinishChainTask();
  if (progress <= 0) return;
  const auto step = model.GetCurLevelReward();
  const int of = step ? step->CollectNum : 0;
  const Ref<RcWeeklyChallengePrgs> view = _playPrgsView;
  // Starts from empty so the carried items are seen arriving: 4 of 10 runs the label from 0/10 to
  // 4/10 and the bar from 0 to 0.4.
  view->Slider->SetValueWithoutNotify(0);
  view->PlanText->SetText(Plan(0, of));
  tween2.Kill();
  tween2 = Tweens::Int(0, model.GetCurLevelCollectNum(), kTweenSeconds,
                       Guard(view.Get(), [view, of](int shown) { view->PlanText->SetText(Plan(shown, of)); }))
               .SetTarget(this)
               .OnComplete(Guard(this, [this] { tween2 = nullptr; }));
  tween3.Kill();
  tween3 = Tweens::Float(Guard(view.Get(), [view] { return view->Slider->Value(); }),
                         Guard(view.Get(), [view](float value) { view->Slider->SetValueWithoutNotify(value); }),
                         progress, kTweenSeconds)
               .SetTarget(this)
               .OnComplete(Guard(this, [this] { tween3 = nullptr; }));
}

// The claim window.

Ref<RcWeeklyChallengeGetReward> RcWeeklyChallengeGetReward::Open(std::shared_ptr<RcWeeklyChallengeGetRewardPars> pars) {
  return UIManagerForRcOnly::Instance().OpenWindow<RcWeeklyChallengeGetReward>(kPath, std::move(pars));
}

void RcWeeklyChallengeGetReward::PrivateAwake() {
  _flyRoot = Child("Root/RewardGroup/Root");
  _item = Child("Root/RewardGroup/Root/RewardItem")->GetOrAdd<RcWeeklyChallengeItem>();
  _continue = Child<Button>("Root/ContinueButton");
}

void RcWeeklyChallengeGetReward::OnOpenWindow(const UIWindowDataPtr& data) {
  constexpr float kFlySeconds = 0.5f, kShownScale = 1.81f;
  constexpr float kDimAlpha = 172.f / 255;
  _pars = std::dynamic_pointer_cast<RcWeeklyChallengeGetRewardPars>(data);
  // Missing data or data of another type becomes an empty set, so the later uses of _pars need no
  // null check.
  if (!_pars) _pars = std::make_shared<RcWeeklyChallengeGetRewardPars>();
  _item->Refresh(_pars->curItem);
  if (_pars->src) {
    FlyEffectManager::Instance().Fly(
        _pars->src.Get(), _flyRoot.Get(), &_item->OwnNode(), nullptr, _flyRoot.Get(), {},
        {.objCount = 1, .duration = kFlySeconds, .needInstantiate = false, .scaleFrom = 1, .scaleTo = kShownScale});
  } else {
    // Without a source node there is no flight to enlarge the item, so it gets its final size
    // directly.
    _item->OwnNode().SetLocalScale(kShownScale);
  }
  SetClickListener("Root/ContinueButton", Bind(this, &RcWeeklyChallengeGetReward::OnContinue));
  _continue->SetInteractable(true);
  FadeBackground(kDimAlpha);
  if (const Ref<Animator> animator = WindowAnimator()) animator->Play("appear");
  HideItemBar();
}

void RcWeeklyChallengeGetReward::OnContinue() {
  // Disabled first, so a second press cannot start the claim or the closing sequence again.
  _continue->SetInteractable(false);
  if (_pars->claim) _pars->claim();
  if (!_pars->nextItem) return Done();
  StartRoutine(ShowNext(Ref<RcWeeklyChallengeGetReward>(this)));
}

// Needs nextItem to be set, which OnContinue checks. The steps take about 1.2 seconds: 0.2 to
// shrink, 0.5 to grow and show the next reward, 0.5 to fly it back.
Routine RcWeeklyChallengeGetReward::ShowNext(Ref<RcWeeklyChallengeGetReward> self) {
  constexpr float kSwapSeconds = 0.2f, kShownScale = 1.81f, kFlySeconds = 0.5f;
  const Ref<Node> item = &self->_item->OwnNode();
  Tweens::Scale(item, 0.f, kSwapSeconds);
  // Matches kSwapSeconds, so the content is exchanged while the item is at scale 0. A longer
  // shrink needs a longer wait, or the swap becomes visible.
  co_await RealSeconds(0.2f);
  self->_item->Refresh(*self->_pars->nextItem);
  Tweens::Scale(item, kShownScale, kSwapSeconds);
  if (const Ref<Animator> animator = self->WindowAnimator()) animator->Play("switch");
  co_await RealSeconds(0.5f);
  self->FadeBackground(0);
  if (self->_pars->src) {
    FlyEffectManager::Instance().Fly(
        self->_flyRoot.Get(), self->_pars->src.Get(), item.Get(), nullptr, self->_flyRoot.Get(), {},
        {.objCount = 1, .duration = kFlySeconds, .needInstantiate = false, .scaleFrom = kShownScale, .scaleTo = 1});
  }
  // Lasts as long as the flight, so the panel shows its own reward only once this one has arrived.
  co_await RealSeconds(0.5f);
  self->Done();
}

// Blends from the present colour to black at the given alpha: 172/255, about 0.67, on opening and
// 0 before leaving. A window without a "BG" image is left as it is.
void RcWeeklyChallengeGetReward::FadeBackground(float alpha) {
  constexpr float kDimSeconds = 0.1f;
  const Ref<Image> background = Find<Image>("BG");
  if (!background) return;
  Tweens::Colors(Guard(background.Get(), [background] { return background->GetColor(); }),
                 Guard(background.Get(), [background](Color color) { background->SetColor(color); }),
                 Color{0, 0, 0, alpha}, kDimSeconds);
}

// The exchange leaves an empty action behind, so finish runs at most once even if this is reached
// again.
void RcWeeklyChallengeGetReward::Done() {
  // Taken first: the window is gone by the time the gate goes on.
  if (Action<> finish = std::exchange(_pars->finish, {})) finish();
  CloseWindowWithinUIMgr(true);
}

}  // namespace velmora

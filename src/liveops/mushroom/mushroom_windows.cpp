/*
 * Shows the baskets' run on three screens: the main window with its bar, the window that opens a
 * claimed basket, and the entrance in the lobby. The count, basket states and rewards live in
 * ActivityMushroomManager, which these classes read again whenever they redraw. Opening the main
 * window runs its bar toward the count; a basket reached on the way starts Claim, which pays
 * through the manager, waits for two further windows to be dismissed and then runs the bar again.
 * The entrance follows claims through the manager's OnReceiveAward callback and wins through the
 * event for coming back home.
 */
#include "liveops/mushroom/mushroom_windows.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/m3_game_helper.h"
#include "liveops/core/activities/activity_clock.h"
#include "storage/records/activities/streak_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_kinds.h"

namespace velmora {
namespace {

// Code counts baskets from 0, while the node and clip names built in this file count them from 1.
constexpr int kBaskets = 3;
constexpr int kFirstRowIcons = 3;
constexpr float kLastBubbleLean = 86;
// The bubble's place in the drawing order above its window's, and the window's own when it has no canvas.
constexpr int kTipOverWindow = 10, kWindowOrderWithoutCanvas = 100;
// A smaller difference between the stored and the wanted bar value counts as no movement, so float
// rounding starts no tween.
constexpr float kLeastGain = 0.0001f;
// The two add up to five seconds for a whole bar; a shorter run takes its share, and the small
// constant keeps the duration above zero.
constexpr float kFullBarSeconds = 4.999f, kShortestBar = 0.001f;
// Fades the window out from under a basket's claim.
constexpr auto kAside = "UIMushroomPop_aside";

Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

std::string BasketState(int index) { return fmt::format("UIMushroomPop_e_basket_0{}_idle", index + 1); }

}  // namespace

// The first cell of the layout serves as a hidden template that SetData clones.
void MushroomRewardTip::PrivateAwake() {
  tempItem = Child("e_Bubble/e_GameObject1/p_CommonItem");
  tempItem->SetActive(false);
}

void MushroomRewardTip::SetOrder(int order) {
  const Ref<Canvas> canvas = OwnNode().GetOrAdd<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(order);
  Log::Info("====SetOrder:{}", order);
}

// Fills the one bubble anew for the basket pressed and hangs it under that basket's anchor, so the
// same node serves all three. Everything an earlier basket set is overwritten: place, lean, cells
// and second row.
void MushroomRewardTip::SetData(const Mushroom::RewardsMushroom& row, int basket, Node& anchor) {
  const ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  // With 10 needed and 7 counted, 3 are left; a basket already passed would give a negative number
  // and shows 0 instead.
  const int left = std::max(baskets.GetBasketNeedMushroom(basket) - baskets.PassCount(), 0);
  Child<LocalizeTextMeshProUGUI>("e_Bubble/e_Text")
      ->SetText(left == 1 ? Localized("UI_Mushroom_rewards_info2", 1) : Localized("UI_Mushroom_rewards_info", left));
  OwnNode().SetParent(&anchor, false);
  OwnNode().SetLocalPosition({0, -10, 0});
  // The last basket stands at the bar's right end, by the edge of the screen: its bubble leans to the left, and its
  // tail still points at the basket.
  const float lean = basket == kBaskets - 1 ? -kLastBubbleLean : 0.f;
  Child("e_Bubble")->SetLocalPosition({lean, -36.7184f, 0});
  // The tail is a child of the bubble, so it moves back by the bubble's own lean: 86 to the right
  // when the bubble goes 86 to the left.
  if (const Ref<Node> tail = Child("e_Bubble/Tail")) tail->GetRect()->SetAnchoredX(-lean);

  const ResList rewards = ActivityMushroomManager::RewardsOf(row);
  const Ref<Node> rows[] = {Child("e_Bubble/e_GameObject1"), Child("e_Bubble/e_GameObject2")};
  // Cells are reused between baskets. Hiding them first keeps the surplus ones of a longer list
  // from staying in view under a shorter one.
  for (const Ref<Node>& cell : mCacheIcon) cell->SetActive(false);
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (i >= mCacheIcon.size()) mCacheIcon.push_back(tempItem->Clone(rows[0].Get()));
    const Ref<Node>& cell = mCacheIcon[i];
    // A cell's row is set on each call: the first three rewards go to the upper row, the rest to
    // the lower one.
    cell->SetParent(rows[i < kFirstRowIcons ? 0 : 1].Get(), false);
    cell->ResetLocalPose();
    cell->Child<Image>("e_Icon")->SetSprite(rewards[i].GetIconSprite());
    cell->Child<LocalizeTextMeshProUGUI>("e_Num")->SetText(rewards[i].GetNumStr());
    cell->Child("e_LeftAdd")->SetActive(false);
    // The right-hand mark links a cell to its neighbour in the same row, so the last reward and
    // the end of the upper row go without. Of five rewards, those at 0, 1 and 3 have it.
    cell->Child("e_RightAdd")->SetActive(i + 1 < rewards.size() && i != kFirstRowIcons - 1);
    cell->SetActive(true);
  }
  rows[1]->SetActive(rewards.size() > kFirstRowIcons);
  OwnNode().SetActive(true);
}

void UIMushroomPopController::PrivateAwake() {
  animator = Get<Animator>();
  _slider = Child<Slider>("Root/Slider");
  basketAnimator = Child("Root/Baskets")->Get<Animator>();
  // Every movement of the bar is written to the manager, which is what lets RunBar start from the
  // place the player saw last.
  _slider->onValueChanged += Bind(this, &UIMushroomPopController::OnBarValue);
  // The bubble component sits on a node under the third anchor, and SetData moves it to whichever
  // anchor is needed.
  reardTip = Child("Root/e_qipao_3/p_ButtonForm")->GetOrAdd<MushroomRewardTip>();
  reardTip->SetActive(false);
  _closeBtn = OnClick("Root/CloseBtn", Bind(this, &UIMushroomPopController::OnClickCloseBtn))->GetNode();
  _playBtn = OnClick("Root/PlayBtn", Bind(this, &UIMushroomPopController::OnClickPlayBtn))->GetNode();
  _claimBtn = OnClick("Root/ClainBtn", Bind(this, &UIMushroomPopController::OnClickClainBtn))->GetNode();
  for (int k = 0; k < kBaskets; ++k) {
    OnClick(fmt::format("Root/Basket_0{}", k + 1), Guard(this, [this, k] { ShowRewardTip(k); }));
  }
  const ActivityMushroomManager& baskets = Baskets();
  // The last basket keeps the place its layout gives it, at the full end of the bar; the others
  // are set in proportion to their need. With 5 of 20 needed, t is 0.25 and the basket stands at x
  // = -260 + 520 * 0.25 = -130. A maximum of zero puts them at the left end instead of dividing by
  // it.
  for (int k = 0; k < kBaskets - 1; ++k) {
    const float t =
        baskets.GetMax() > 0
            ? std::clamp(static_cast<float>(baskets.GetBasketNeedMushroom(k)) / static_cast<float>(baskets.GetMax()),
                         0.f, 1.f)
            : 0.f;
    Child(fmt::format("Root/Basket_0{}", k + 1))->SetLocalPosition(From + (To - From) * t);
    Child(fmt::format("Root/e_qipao_{}", k + 1))->SetLocalPosition(From2 + (To2 - From2) * t);
  }
}

void UIMushroomPopController::OnBarValue(float value) { Baskets().SetCurProgessValue(value); }

// The baskets are drawn before RunBar, because RunBar may start a claim at once, and the claim
// plays its clip on the current basket.
void UIMushroomPopController::OnOpenWindow(const Args&) {
  _runEnd = RunEnd();
  _claimBtn->SetActive(false);
  _playBtn->SetActive(true);
  RefreshBaskets();
  RunBar();
}

void UIMushroomPopController::RefreshBaskets() {
  ActivityMushroomManager& baskets = Baskets();
  const int current = baskets.CurBasketIndex();
  for (int k = 0; k < kBaskets; ++k) {
    Child(fmt::format("Root/Baskets/e_basket_0{}", k + 1))->SetActive(k == current);
    Child(fmt::format("Root/Basket_0{}", k + 1))->SetActive(baskets.GetRewardStateByIndex(k) != RewardState::Received);
  }
  // Zero or less means the current basket is reached and asks to be collected. The last basket's
  // state is tested before this number, since a finished run has nothing left to count.
  const int left = baskets.GetCurBasketNeedMushroom() - baskets.PassCount();
  std::string info;
  if (baskets.GetRewardStateByIndex(kBaskets - 1) == RewardState::Received) {
    info = Localized("UI_Mushroom_info_end");
  } else if (left == 1) {
    info = Localized("UI_Mushroom_info2", 1);
  } else if (left > 1) {
    info = Localized("UI_Mushroom_info", left);
  } else {
    info = Localized("UI_Mushroom_collect_info");
  }
  Child<LocalizeTextMeshProUGUI>("Root/InfoText")->SetText(info);
}

// Moves the bar to the manager's next value and then claims the current basket if it is due. Claim
// calls this again at its end, so several baskets reached together are taken one after another.
void UIMushroomPopController::RunBar() {
  ActivityMushroomManager& baskets = Baskets();
  const float stored = baskets.ProgressValue();
  _slider->SetValue(stored);
  const float target = baskets.GetNextProgressValue();
  const bool due = baskets.GetRewardStateByIndex(baskets.CurBasketIndex()) == RewardState::Claimable;
  // The bar may already stand at its goal while a basket still waits, for instance after a claim
  // that was not finished on an earlier opening. It is then claimed without any movement.
  if (target - stored < kLeastGain) {
    if (due) StartClaim();
    return;
  }
  _closeBtn->SetActive(false);
  // Besides blocking the close button's handler, this flag keeps Update from closing the window
  // for a later run while the bar or a claim is in progress.
  isPlayAnim = true;
  // Moving from 0.25 to 0.5 takes 0.001 + 4.999 * 0.25, about 1.25 seconds.
  const float seconds = kShortestBar + kFullBarSeconds * std::min(target - _slider->Value(), 1.f);
  // A tween left from an earlier run would otherwise go on moving the same slider.
  _barTween.Kill();
  _barTween =
      Tweens::Property(_slider, &Slider::Value, &Slider::SetValue, target, seconds).OnComplete(Guard(this, [this] {
        ActivityMushroomManager& baskets = Baskets();
        // The state is read afresh when the bar stops, as seconds may have passed since the tween
        // began.
        if (baskets.GetRewardStateByIndex(baskets.CurBasketIndex()) == RewardState::Claimable) {
          _claimBtn->SetActive(true);
          _playBtn->SetActive(false);
          StartClaim();
        } else {
          // The window is unlocked here when no claim follows; otherwise Claim unlocks it when it
          // has finished.
          isPlayAnim = false;
          _closeBtn->SetActive(true);
        }
      }));
}

// Both the end of the bar and the claim button lead here. The flag lets the first through and
// turns the second away until Claim clears it, so two claims do not run side by side.
void UIMushroomPopController::StartClaim() {
  if (std::exchange(_claiming, true)) return;
  StartRoutine(Claim());
}

// Plays the basket's clip, pays, and shows the opened basket and then the list of rewards, waiting
// for each to be dismissed. The index is taken once at the start, because ReceiveAward moves the
// manager on to the next basket.
Routine UIMushroomPopController::Claim() {
  ActivityMushroomManager& baskets = Baskets();
  const int index = baskets.CurBasketIndex();
  co_await CommonUtils::PlayAnimation(basketAnimator, index < kBaskets ? BasketState(index) : std::string());
  // Checked after the clip, right before paying, because the wait gives other code time to change
  // the state.
  const RewardState state = baskets.GetRewardStateByIndex(index);
  if (state != RewardState::Claimable) {
    Log::Error("basket {} cannot be claimed: {}", index, state == RewardState::Lock ? "not reached" : "received");
    _claiming = false;
    co_return;
  }
  const auto& rows = baskets.GetMushroomRewardList();
  if (index >= static_cast<int>(rows.size())) {
    _claiming = false;
    co_return;
  }
  const Mushroom::RewardsMushroom& row = *rows[index];
  // Not queued as a popup: the main window, itself a popup, waits for it. Its own claim, taken, leaves the basket's
  // claim as the one under the player's finger. Meanwhile this window steps out of the way, as if the claim stood over
  // the home alone, and comes back once the claim is taken.
  if (animator) animator->Play(kAside);
  UIManager::Instance().OpenWindow(ActivityMushroom::Rewards, false, {index});
  _claimBtn->SetActive(false);
  // Paid before the waits below, so a player who leaves the game while the windows are up still
  // has the reward.
  baskets.ReceiveAward(index, row.Id);
  // Copied into the window now; the steps after the waits no longer need the manager's row.
  resDataList = ActivityMushroomManager::RewardsOf(row);
  // The flag is shared with the static callback, which may outlive this routine if the window is
  // destroyed during the wait.
  const auto shown = std::make_shared<bool>(false);
  UIMushroomRewardsController::OnCloseRewardTip = [shown] { *shown = true; };
  co_await Until([shown] { return *shown; });
  // Emptied so that a later close of the rewards window does not reach this claim's flag.
  UIMushroomRewardsController::OnCloseRewardTip = {};
  if (animator) animator->Play(UIAnimationConst::Appear);

  const auto dismissed = std::make_shared<bool>(false);
  // Display alone, since ReceiveAward has already paid. When no window comes back there is nothing
  // to dismiss, and the wait is skipped.
  if (const auto window =
          CommonGetRewardController::Show(resDataList, /*isOnlyUI=*/true, [dismissed] { *dismissed = true; })) {
    window->SetTitle("");
    window->SetButtonText(Localized("UI_button_taptocontinue"));
    co_await Until([dismissed] { return *dismissed; });
  }
  isPlayAnim = false;
  // This must come before RunBar below: StartClaim would turn away the next basket's claim while
  // the flag is set.
  _claiming = false;
  _closeBtn->SetActive(true);
  RefreshBaskets();
  _claimBtn->SetActive(false);
  // The run may have ended during the claim, in which case Update has set stopUpdate and the play
  // button stays hidden.
  _playBtn->SetActive(!stopUpdate);
  if (baskets.GetRewardStateByIndex(kBaskets - 1) == RewardState::Received) {
    CloseWindowWithinUIMgr();
    co_return;
  }
  RunBar();
}

void UIMushroomPopController::OnClickClainBtn() {
  ActivityMushroomManager& baskets = Baskets();
  if (baskets.GetRewardStateByIndex(baskets.CurBasketIndex()) != RewardState::Claimable) return;
  _claimBtn->SetActive(true);
  _playBtn->SetActive(false);
  StartClaim();
}

// The exchange serves as a lock: a press during the bar, a claim or the hide clip does nothing,
// and the first accepted press blocks the next.
void UIMushroomPopController::OnClickCloseBtn() {
  if (std::exchange(isPlayAnim, true)) return;
  StartRoutine(HideAndClose());
}

Routine UIMushroomPopController::HideAndClose() {
  co_await CommonUtils::PlayAnimation(animator, "UIMushroomPop_hide");
  isPlayAnim = false;
  CloseWindowWithinUIMgr();
}

void UIMushroomPopController::OnClickPlayBtn() {
  if (!M3GameHelper::IsPlayCheck()) return;
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  CloseWindowWithinUIMgr();
}

void UIMushroomPopController::ShowRewardTip(int basket) {
  const auto& rows = Baskets().GetMushroomRewardList();
  if (basket >= static_cast<int>(rows.size()) || !reardTip) {
    Log::Warning("baskets: no reward to show for basket {}", basket);
    return;
  }
  isShowingReward = true;
  // The press that opens the bubble is also a mouse press to Update. Noting the frame keeps that
  // same press from closing it again.
  _tipFrame = Time::FrameCount();
  // In a window drawn at order 200 the bubble takes 210; without a canvas it takes 110.
  reardTip->SetOrder((canvas ? canvas->SortingOrder() : kWindowOrderWithoutCanvas) + kTipOverWindow);
  reardTip->SetData(*rows[basket], basket, *Child(fmt::format("Root/e_qipao_{}", basket + 1)));
}

// The bubble is watched every frame, and the rest runs about once a second. The countdown starts
// at zero, so the first frame already sets the timer text.
void UIMushroomPopController::Update() {
  const bool shownThisFrame = _tipFrame == Time::FrameCount();
  if (isShowingReward && !shownThisFrame && Input::MouseWentDown() && reardTip && reardTip->OwnNode().ActiveSelf()) {
    reardTip->SetActive(false);
    isShowingReward = false;
  }
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  updaRate = 1;
  // The baskets shown are their run's: once a later one starts, which a clock moved far ahead may bring between two
  // seconds, the window leaves for the entrance, which shows that one.
  constexpr int64_t kLaterRunMs = 5000;
  // RunEnd may waver a little between calls, hence the five seconds of tolerance. The time left
  // must be above zero, because after the end RunEnd is simply the present and would soon pass the
  // limit by itself. The test stands before the stopUpdate exit so that a window whose run has
  // ended still notices the next one.
  if (!isPlayAnim && Baskets().GetActivityLeftTime() > 0 && RunEnd() > _runEnd + kLaterRunMs) {
    return CloseWindowWithinUIMgr();
  }
  if (stopUpdate) return;
  if (Baskets().GetActivityLeftTime() > 0) {
    Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text")->SetText(Baskets().GetActivityLeftTimeString());
    return;
  }
  // The picking has ended while the window stayed open: it says so, and offers no level, where no mushroom counts.
  stopUpdate = true;
  Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text")->SetText(Localized("UI_bp_end"));
  _playBtn->SetActive(false);
}

int64_t UIMushroomPopController::RunEnd() const {
  return static_cast<int64_t>(ActivityClock::Now()) + Baskets().GetActivityLeftTime();
}

// Stops the tween before the window goes, so it no longer drives the slider, and leaves the lobby
// to play the gain of what was paid meanwhile.
void UIMushroomPopController::OnCloseWindow(bool) {
  _barTween.Kill();
  _slider->onValueChanged -= Bind(this, &UIMushroomPopController::OnBarValue);
  Baskets().ShowRewardUI();
}

void UIMushroomRewardsController::PrivateAwake() {
  animator = Get<Animator>();
  OnClick("Root/e_ClainBtn", Bind(this, &UIMushroomRewardsController::OnClickClainBtn));
}

// The argument is the basket's index from Claim, 0 when none is passed. Index 1 picks the sprite
// ui_mushroom_11; one outside the three leaves the picture as it is.
void UIMushroomRewardsController::OnOpenWindow(const Args& args) {
  isPlayAnim = false;
  const int index = args.Size() > 0 ? args[0].Get<int>() : 0;
  if (index < 0 || index >= kBaskets) return;
  Child<Image>("Root/e_Lanzi")
      ->SetSprite(ResourcesManager::Instance().GetSpriteVariant("ActivityMushroomAtlas",
                                                                fmt::format("ui_mushroom_{}", 10 + index)));
}

void UIMushroomRewardsController::OnClickClainBtn() {
  if (std::exchange(isPlayAnim, true)) return;
  StartRoutine(CloseAfterHide());
}

Routine UIMushroomRewardsController::CloseAfterHide() {
  co_await CommonUtils::PlayAnimation(animator, "UIMushroomRewards_hide");
  isPlayAnim = false;
  CloseWindowWithinUIMgr();
}

// Claim sets the callback while it waits for this window and empties it afterwards, so it may be
// unset here.
void UIMushroomRewardsController::OnCloseWindow(bool) {
  if (OnCloseRewardTip) OnCloseRewardTip();
}

// Gives null when no run is active or the layout cannot be loaded, so the caller must be ready for
// no entrance.
Ref<Component> UIPopupMushroomController::CreateHomeUI(Node* parent) {
  if (!ActivityMushroomManager::Instance().IsActive()) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(ActivityMushroom::HomeBtn);
  if (!layout) return nullptr;
  return layout->Instantiate(parent)->GetOrAdd<UIPopupMushroomController>();
}

void UIPopupMushroomController::Awake() {
  Aux_ItemBase::Awake();
  animator = Get<Animator>();
  _timeGroup = Child("e_TimeGroup");
  _collectBtn = Child("e_CollectBtn");
  _collectBtn->Require<Button>()->onClick += Bind(this, &UIPopupMushroomController::OnButtonClick);
  RefreshIcon();
  RefreshFill();
  // A single static slot, so the entrance made last is the one that hears of claims. OnDestroy
  // empties it.
  ActivityMushroomManager::OnReceiveAward = Guard(this, [this] {
    RefreshFill();
    RefreshIcon();
  });
  LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_BACKHOMED, Bind(this, &UIPopupMushroomController::OnBackHome));
}

void UIPopupMushroomController::OnDestroy() {
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_GAME_BACKHOMED, Bind(this, &UIPopupMushroomController::OnBackHome));
  ActivityMushroomManager::OnReceiveAward = {};
}

void UIPopupMushroomController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Baskets().TryOpenMainUI(false);
}

// Shows the icon of the current basket and hides the others. An index outside the three plays no
// clip and leaves every icon hidden.
void UIPopupMushroomController::RefreshIcon() {
  const int current = Baskets().CurBasketIndex();
  if (animator && current >= 0 && current < kBaskets) {
    animator->Play(fmt::format("UIPopupMushroom_e_icon_{}idle", current + 1));
  }
  for (int k = 0; k < kBaskets; ++k) Child(fmt::format("e_icon_{}", k + 1))->SetActive(k == current);
  _collectBtn->SetActive(Baskets().ShowClaim());
}

// The fill covers the stretch between the previous basket and the current one, not the whole bar.
// With needs of 4 and 10 and a count of 7 it is (7 - 4) / (10 - 4) = 0.5. Where the needs do not
// rise, it is full rather than divided by zero.
void UIPopupMushroomController::RefreshFill() {
  const ActivityMushroomManager& baskets = Baskets();
  const int current = baskets.CurBasketIndex();
  const int need = baskets.GetBasketNeedMushroom(current);
  const int previous = current >= 1 ? baskets.GetBasketNeedMushroom(current - 1) : 0;
  const float fill = need > previous ? static_cast<float>(std::max(baskets.PassCount() - previous, 0)) /
                                           static_cast<float>(need - previous)
                                     : 1.f;
  Child<Image>("e_Filled")->SetFillAmount(std::min(fill, 1.f));
}

void UIPopupMushroomController::OnBackHome() {
  if (!Baskets().IsOpened()) return;
  // Reading the flag also clears it, so a counted win plays its gain once, on the first return
  // home.
  if (!std::exchange(Baskets().ShowIconAnim, false)) return RefreshIcon();
  StartRoutine(PlayGain());
}

// Fill and icon change after the clip, so the player sees the gain arrive before the entrance
// moves on.
Routine UIPopupMushroomController::PlayGain() {
  co_await CommonUtils::PlayAnimation(animator, "UIPopupMushroom");
  RefreshFill();
  RefreshIcon();
}

void UIPopupMushroomController::UpdateUI() {
  RefreshIcon();
  isActive = Baskets().IsActive();
  SetActive(isActive);
  if (isActive) RefreshTimer();
}

// Does nothing until UpdateUI finds the run active. Once RefreshTimer clears isActive, UpdateUI is
// what starts the timer again.
void UIPopupMushroomController::Update() {
  constexpr float kInterval = 1;
  if (!isActive) return;
  _lastTime += Time::DeltaTime();
  if (_lastTime < kInterval) return;
  _lastTime = 0;
  RefreshTimer();
}

void UIPopupMushroomController::RefreshTimer() {
  isActive = Baskets().IsActive();
  SetActive(isActive);
  if (Baskets().IsActivityOpened()) {
    Child<LocalizeTextMeshProUGUI>("e_TimeGroup/e_TextTime")->SetText(Baskets().GetActivityLeftTimeString());
    _timeGroup->SetActive(true);
  } else {
    _collectBtn->SetActive(false);
    _timeGroup->SetActive(false);
  }
}

}  // namespace velmora

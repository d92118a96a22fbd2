/*
 * Keeps a pass's lobby button in step with its season. Events of the pass refresh the badge and
 * the bar, while a routine rewrites the time left every second until the entrance stops showing.
 * The button starts hidden; UpdateUI shows it and restarts that routine. The win animation waits
 * for the home event and for a preference that says a win is still to be shown.
 */
#include "liveops/battle_pass/pass_inlet.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/data/preferences.h"
#include "engine/layout/layout.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "liveops/battle_pass/pass_activity.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

constexpr auto kWinState = "BattlePassInlet";
constexpr int kWinPlayed = 1;

Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

Ref<Component> PassInlet::CreateHomeUI(const PassTraits& traits, Node* parent) {
  if (!PassActivity::Of(traits).IsShowEntrance()) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(traits.layouts.inlet);
  if (!layout) return nullptr;
  const Ref<Node> entry = layout->Instantiate(parent);
  return entry->Get<PassInlet>();
}

PassActivity& PassInlet::Pass() const { return PassActivity::Of(_traits); }

void PassInlet::Awake() {
  Aux_ItemBase::Awake();
  rightAuxItemBaseSortType = _traits.sortKey;
  Child("IconBG")->SetActive(false);
  SetActive(false);
  _listening.Add(_traits.events.bought, Bind(this, &PassInlet::RefUI));
  _listening.Add(_traits.events.claimed, Bind(this, &PassInlet::OnClaimedReward));
  _listening.Add(_traits.events.progress, Bind(this, &PassInlet::OnClaimedReward));
  LevelEvents().AddEvent(_traits.homeEvent, Bind(this, &PassInlet::OnEventGameVictory));
  RefUI();
  RefProgressBar();
}

// The pass's own events sit in _listening, but this one was added to the level dispatcher directly
// and has to be taken off with the same binding.
void PassInlet::OnDestroy() {
  LevelEvents().RemoveEvent(_traits.homeEvent, Bind(this, &PassInlet::OnEventGameVictory));
}

void PassInlet::RefUI() {
  const int count = Pass().Model().CalculateCaimableCount();
  Child("Info")->SetActive(count > 0);
  Child<LocalizeTextMeshProUGUI>("Info/Text")->SetText(std::to_string(count));
}

void PassInlet::RefProgressBar() {
  const PassModel& model = Pass().Model();
  const int level = model.GetNextLevel();
  const int need = model.GetThisLevelNeedPassCount(level);
  // A level that needs no wins, where the server gave two equal thresholds, shows full.
  const float fill = need > 0 ? static_cast<float>(model.GetPassLevelCount(level)) / need : 1.f;
  // Three wins of five needed fill 0.6; seven of five would give 1.4, which the clamp cuts to a
  // full bar.
  Child<Image>("Fill")->SetFillAmount(std::clamp(fill, 0.f, 1.f));
}

void PassInlet::OnClaimedReward() {
  RefUI();
  RefProgressBar();
}

void PassInlet::UpdateUI() {
  SetActive(Pass().IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return;
  RefUI();
  // Each refresh would otherwise leave one more endless routine writing the same text.
  StopRoutine(updateTimer);
  updateTimer = StartRoutine(UpdateTimer());
}

Routine PassInlet::UpdateTimer() {
  while (true) {
    const bool shows = Pass().IsShowEntrance();
    SetActive(shows);
    // Once the loop has hidden the button it is over; a later UpdateUI has to start it again.
    if (!shows) co_return;
    Child<LocalizeTextMeshProUGUI>("TimeGroup/TextTime")->SetText(Pass().GetLeftText());
    co_await Seconds(1);
  }
}

void PassInlet::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Pass().OpenMainUI(false);
}

void PassInlet::OnEventGameVictory() {
  PassActivity& pass = Pass();
  // ShowActive can also hold in the reward time, so the second test is what leaves that time out.
  if (!pass.ShowActive() || pass.IsActivityInReward()) return;
  // A missing key and a value of 1 both mean that there is nothing to play.
  if (!Preferences::HasKey(_traits.winPreference) || Preferences::GetInt(_traits.winPreference) == kWinPlayed) return;
  // A button off the screen plays nothing: the win stays to be shown on a later return home.
  if (OwnNode().ActiveInHierarchy()) StartRoutine(PlayWin());
}

Routine PassInlet::PlayWin() {
  const Ref<Node> glow = Child("IconBG");
  glow->SetActive(true);
  co_await CommonUtils::PlayAnimation(OwnNode().Get<Animator>(), kWinState, "", {}, /*isPlaySound=*/false);
  // The node may be gone after the wait, so the reference is tested again.
  if (glow) glow->SetActive(false);
  // Written only after the wait, so an animation cut off before its end leaves the win to be shown
  // again.
  Preferences::SetInt(_traits.winPreference, kWinPlayed);
}

}  // namespace velmora

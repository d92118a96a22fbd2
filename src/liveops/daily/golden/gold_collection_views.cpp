/*
 * Shows the mission in the lobby and introduces it with a popup. UpdateUI decides whether the
 * widget is visible, UpdateView fills in the reward, and ShowCount draws the number and the bar. A
 * tick each second keeps the clock going and brings the widget back when a mission opens. The gold
 * itself lives in GoldCollectionModule; the animation here replays a change already made there.
 */
#include "liveops/daily/golden/gold_collection_views.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_utils.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "storage/records/storage_m3_game.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kWidgetName = "GoldCollection";
constexpr int kUnlimitedLives = 302;

GoldCollectionModule& Module() { return GoldCollectionModule::Instance(); }

std::string Progress(int value, int goal) { return fmt::format("{}/{}", value, goal); }

}  // namespace

// Calling it twice on a node returns the first controller. The layout is placed and named before
// the controller is added, because Awake looks it up by that name. Without the layout the result
// is null.
Ref<GoldCollectionController> GoldCollectionController::AddTo(Node& slider) {
  if (const auto existing = slider.Get<GoldCollectionController>()) return existing;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kLayout);
  if (!layout) return nullptr;
  layout->Instantiate(&slider)->SetName(kWidgetName);
  return slider.Add<GoldCollectionController>();
}

void GoldCollectionController::Awake() {
  _widget = Child(kWidgetName);
  _slider = _widget->Child<Slider>("Slider");
  _sliderText = _widget->Child<LocalizeTextMeshProUGUI>("Slider/SliderTxt");
  _timeText = _widget->Child<LocalizeTextMeshProUGUI>("TimeGroup/TextTime");
  _rewardText = _widget->Child<LocalizeTextMeshProUGUI>("Package/Text");
  _rewardIcon = _widget->Child<Image>("Package/Package");
  Lobby::OnClick(*_widget, "Claim/ButtonStart", Guard(this, [this] {
    AudioManager::Instance().PlaySound("sfx_button_m");
    // Read at the moment of the click, so the action can be set after Awake; until then the button
    // just plays its sound.
    if (getRewardAction) getRewardAction();
  }));
  Lobby::OnClick(*_widget, "BG", [] {
    AudioManager::Instance().PlaySound("sfx_button_m");
    UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupNoGolden);
  });
  _listening.Add(EventEnum::UpdateGoldCollection, Bind(this, &GoldCollectionController::OnGoldChanged));
  _listening.Add(EventEnum::UpdateGoldCollectionDebug, Bind(this, &GoldCollectionController::OnDebugChanged));
  UpdateUI();
  UpdateView(true);
  ShowTime();
  // A call, unlike a frame's update, goes on while the widget is hidden, so that it shows as soon as a mission begins
  // or a goal is reached under a lobby that stays open.
  CallRepeating(1, 1, Bind(this, &GoldCollectionController::Tick));
}

// A debug change redraws the count at once. An ordinary gain runs UpdateUI alone, which leaves the
// old number on a visible bar for MoneyAnim to count up from.
void GoldCollectionController::OnDebugChanged(const BaseEvent&) {
  UpdateUI();
  UpdateView(true);
}

void GoldCollectionController::Tick() {
  if (OwnNode().ActiveSelf()) return ShowTime();
  // Hidden, it is asked of the mission alone: the side bars place their entries anew at each change of the widget.
  if (Module().Init() || Module().IsOpen()) UpdateUI();
}

void GoldCollectionController::ShowTime() {
  // A mission that runs out while the lobby shows it takes its bar away, rather than leave it with an empty timer.
  if (!Module().IsOpen()) return UpdateUI();
  _timeText->SetText(Module().GetLeftTimeString());
}

void GoldCollectionController::Show() { UpdateUI(); }

void GoldCollectionController::UpdateUI() {
  // A mission that ended and rested while the bar stayed on screen begins again under it at its first goal.
  const bool begun = Module().Init();
  // Has to be read before SetActive, or a widget that has just appeared would look as if it had
  // been there already and keep its old contents.
  const bool wasShown = OwnNode().ActiveSelf();
  const bool open = Module().IsOpen();
  SetActive(open);
  // UpdateView leads to ShowTime, which calls back here when the mission is closed. The test for
  // open ends that circle.
  if (open && (!wasShown || begun)) UpdateView(true);
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::GOLD_COLLECTION_CHANGE);
}

void GoldCollectionController::UpdateView(bool isUpdate) {
  if (!Module().IsOpen()) return;
  const auto step = Module().GetGoldenTileConfig();
  // The list holds a reward id followed by its amount; with fewer than two entries the widget
  // stays as it was.
  if (!step || step->bonusList.size() < 2) return;
  const int rewardId = step->bonusList[0];
  const int amount = step->bonusList[1];
  _rewardIcon->SetSprite(UserData::GetResourceIcon(rewardId, ResourceSubType::Gold));
  // For unlimited lives the amount is a length of time, so it is written as time instead of a
  // plain number.
  _rewardText->SetText(rewardId == kUnlimitedLives ? TimeUtils::GetTimeString(amount, true)
                                                   : CommonUtils::FormatNumber(amount));
  // With false, just the reward is refreshed, and a count that is being animated is not disturbed.
  if (!isUpdate) return;
  ShowCount(Module().GoldNum());
  ShowTime();
}

void GoldCollectionController::ShowCount(int value) {
  const auto step = Module().GetGoldenTileConfig();
  // Without a goal above zero there is no fraction to show: the bare number is written and the bar
  // stays put, which also avoids a division by zero. Otherwise 3 of 12 gives "3/12" and a bar at
  // 0.25.
  if (!step || step->count <= 0) {
    _sliderText->SetText(std::to_string(value));
    return;
  }
  _sliderText->SetText(Progress(value, step->count));
  _slider->SetValueWithoutNotify(static_cast<float>(value) / static_cast<float>(step->count));
}

void GoldCollectionController::InitMoney(ResourceId resId, int money) {
  if (resId != ResourceId::GoldTile) return;
  ShowCount(std::max(money, 0));
}

// The module already holds the new total, so the start is found by taking the gain off again. A
// total of 14 after a gain of 5, with a goal of 12, runs from 9 to 12 and leaves the surplus out.
// For another resource, or without a goal, nothing is animated and endCall is not run.
void GoldCollectionController::MoneyAnim(ResourceId resId, int subNum, float time, Action<> endCall) {
  const auto step = Module().GetGoldenTileConfig();
  if (resId != ResourceId::GoldTile || !step) return;
  const int start = std::max(Module().GoldNum() - subNum, 0);
  const int end = std::min(std::max(Module().GoldNum(), 0), step->count);
  ShowCount(start);
  Tweens::Float(static_cast<float>(start), static_cast<float>(end), time,
                Guard(this, [this](float value) { ShowCount(static_cast<int>(value)); }))
      .OnComplete([endCall] {
        if (endCall) endCall();
      });
}

// Needs the widget that Awake finds, so it can be called only after that.
void GoldCollectionController::DisableRewardBox() {
  _widget->Child<Button>("Claim/ButtonStart")->SetInteractable(false);
  _widget->Child<Button>("BG")->SetInteractable(false);
}

// Does more than ask: it opens the popup, marks it as seen in the profile and returns true. The
// mission is tested first, so a closed one does not use up the single showing. A tap on the
// widget's background opens the same window without regard to the mark.
bool UIPopupNoGoldenController::CanShowUI() {
  if (!Module().IsOpen()) return false;
  StorageGolden& record = GoldCollectionModule::storageGolden();
  if (record.GoldenGuidePop()) return false;
  UIManager::Instance().OpenWindow(UINameConst::UIPopupNoGolden, /*isPop=*/true, {});
  record.SetGoldenGuidePop(true);
  return true;
}

void UIPopupNoGoldenController::PrivateAwake() {
  OnClick("Root/WindowsGroup/ButtonClose", [this](Ref<Node>) { CloseWithAnimator(); });
  OnClick("Root/WindowsGroup/ButtonStart",
          [this](Ref<Node>) { M3GameHelper::CheckLevelOrEnergyPlay(this, Get<Animator>().Get()); });
}

}  // namespace velmora

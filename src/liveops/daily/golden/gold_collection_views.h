#pragma once

#include "engine/core/callback.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "home/lobby/super_main_controller.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Image;
class LocalizeTextMeshProUGUI;
class Slider;

// The golden tiles' widget under the lobby's top bar: the goal, what is collected toward it, its reward and the time
// left. The way home sets the claim that its button runs.
class GoldCollectionController : public SuperMainController {
 public:
  static constexpr auto kLayout = "Prefabs/Home/GoldCollection";

  // Finds or fills the widget in the node.
  static Ref<GoldCollectionController> AddTo(Node& slider);

  void Show() override;
  void UpdateUI();
  void UpdateView(bool isUpdate);
  void InitMoney(ResourceId resId, int money) override;
  void MoneyAnim(ResourceId resId, int subNum, float time) override { MoneyAnim(resId, subNum, time, {}); }
  void MoneyAnim(ResourceId resId, int subNum, float time, Action<> endCall);
  // A widget that only shows, in the list of rewards.
  void DisableRewardBox();

  Action<> getRewardAction;

 protected:
  void Awake() override;

 private:
  void OnGoldChanged(const BaseEvent&) { UpdateUI(); }
  void OnDebugChanged(const BaseEvent&);
  void ShowCount(int value);
  void ShowTime();
  // Once a second, shown or hidden.
  void Tick();

  Ref<Slider> _slider;
  Ref<LocalizeTextMeshProUGUI> _sliderText;
  Ref<LocalizeTextMeshProUGUI> _timeText;
  Ref<LocalizeTextMeshProUGUI> _rewardText;
  Ref<Image> _rewardIcon;
  Ref<Node> _widget;
  bool _shown = false;
  EventSubscriptions _listening;
};

// Tells a player what golden tiles are, once, and starts a level.
class UIPopupNoGoldenController : public UIWindowController {
 public:
  static bool CanShowUI();

 protected:
  void PrivateAwake() override;
};

}  // namespace velmora

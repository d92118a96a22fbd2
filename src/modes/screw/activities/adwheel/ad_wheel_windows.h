#pragma once

#include <array>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/tweens/tween.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/screens/home/sm_aux_item_base.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// The prize wheel: a watched video spins it to a prize drawn by weight, which is in the wallet before it turns.
class UIADWheelRewardMainController : public UIWindowController {
 public:
  // The angle at which the wheel stops on that segment, with the jitter of the draw.
  static float TargetAngle(int segment, int jitter);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;

 private:
  struct ShowItem {
    Ref<Node> node;
    ResData reward;
  };

  void InitView();
  // The time until the wheel's day ends and the spins left in it.
  void ShowDay();
  void OnClose();
  void OnSpin();
  void FlashTips();
  void OnVideo(bool watched);
  void StartSpin(int segment);
  void AdvanceChaseLight();
  // The pointer flicks as each peg of the turning wheel reaches it.
  void CheckZhiZhen();
  void EndSpin();
  // Hides the window, then runs `then` just before it closes.
  void Hide(Action<> then);
  Routine IdleLights();
  Routine Blink();
  void KillMotion();

  std::vector<ShowItem> showItems;
  std::vector<WheelSegment> segments;
  ResList getResDatas;
  bool isPop = false;
  bool isPlayingAnim = false;
  bool isStartRV = false;
  bool stopUpdate = false;
  float updaRate = 1;
  int curShwoLightIndex = 0;
  // While the wheel turns: the peg that the pointer waits for.
  bool isSpinning = false;
  int zhiZhenIndex = 0;
  Tween tipTW, wheelTW, pointerTW;
  std::array<Tween, 6> showLightTW;
  RoutineHandle _lights;
};

// The wheel's entry on the screw home's right side bar, first in it, while the wheel is offered.
class ADWheelRewardButtonController : public SMAux_ItemBase {
 public:
  // Nothing while the wheel is not offered.
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;
};

}  // namespace velmora::ScrewScripts

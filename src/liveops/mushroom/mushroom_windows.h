#pragma once

#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/tweens/tween.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "ui/tools/game_ui_component.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Slider;

// The bubble over a small basket that lists what it pays.
class MushroomRewardTip : public GameUIComponent {
 public:
  void SetData(const Mushroom::RewardsMushroom& row, int basket, Node& anchor);
  // Draws the bubble at that place of the drawing order, over what its window holds.
  void SetOrder(int order);

 private:
  void PrivateAwake() override;

  Ref<Node> tempItem;
  std::vector<Ref<Node>> mCacheIcon;
};

// The bar with its three baskets. Each opening runs the bar from what the player saw last to the count, and claims a
// basket that it reaches, one after the other.
class UIMushroomPopController : public UIWindowController {
 public:
  // Local places of the bar's two ends, for the small baskets and for their bubbles.
  static constexpr Vec3 From{-260, -309, 0}, To{260, -309, 0};
  static constexpr Vec3 From2{-260, -143, 0}, To2{260, -143, 0};

  bool IsPlayingAnim() const { return isPlayAnim; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;

  void RefreshBaskets();
  void RunBar();
  void StartClaim();
  Routine Claim();
  void OnClickCloseBtn();
  Routine HideAndClose();
  void OnClickPlayBtn();
  void OnClickClainBtn();
  void ShowRewardTip(int basket);
  void OnBarValue(float value);
  // When the picking ends, in server milliseconds: now, once it has passed.
  int64_t RunEnd() const;

  ActivityMushroomManager& Baskets() const { return ActivityMushroomManager::Instance(); }

  Ref<Animator> animator, basketAnimator;
  Ref<Slider> _slider;
  Ref<MushroomRewardTip> reardTip;
  Ref<Node> _closeBtn, _playBtn, _claimBtn;
  Tween _barTween;
  ResList resDataList;
  float updaRate = 0;
  bool stopUpdate = false;
  bool isPlayAnim = false;
  bool isShowingReward = false;
  // The end of the run that the window was opened in.
  int64_t _runEnd = 0;
  bool _claiming = false;
  int _tipFrame = -1;
};

// The basket that opens as it is claimed.
class UIMushroomRewardsController : public UIWindowController {
 public:
  // Runs each time the window closes.
  static inline Action<> OnCloseRewardTip;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnClickClainBtn();
  Routine CloseAfterHide();

  Ref<Animator> animator;
  bool isPlayAnim = false;
};

// The baskets' entry on the lobby's left side bar: a fill toward the current basket, its icon and a collect badge.
class UIPopupMushroomController : public Aux_ItemBase {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void RefreshIcon();
  void RefreshFill();
  void RefreshTimer();
  void OnBackHome();
  Routine PlayGain();

  ActivityMushroomManager& Baskets() const { return ActivityMushroomManager::Instance(); }

  Ref<Node> _timeGroup, _collectBtn;
  Ref<Animator> animator;
  float _lastTime = 0;
  bool isActive = false;
};

}  // namespace velmora

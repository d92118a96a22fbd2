#pragma once

#include <memory>
#include <optional>

#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_views.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Button;

// The weekly challenge's panel in the lobby. It shows the week's state, opens its windows, and after a won level
// flies the items in, fills the bar and hands a full step to the claim window.
class RcWeeklyChallengeGate : public Component {
 public:
  enum class StateType { Lock = 0, UnOpen = 1, Play = 2, Finish = 3 };
  // What the weekly popup goes by; Lock while no gate is up.
  static inline StateType GateStateType = StateType::Lock;
  static constexpr auto kNode = "Root/WeekChallengeGroup";

  // Items fly or a count or the bar moves.
  bool InAction() const;
  StateType State() const { return stateType; }
  RcWeeklyChallengePrgs* ProgressView() const { return _playPrgsView.Get(); }
  void AddCollectCnt(int cnt);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ResetState(const BaseEvent& = BaseEvent(""));
  void OnClick();
  void OnResultExecute(const BaseEvent& event);
  void OnDebugAdd(const BaseEvent& event);
  void RefreshCountDown();
  void OnBarFull(TMatchWeeklyChallengeModel::Added added);
  void RewardFinish(std::optional<UitRcWeeklyChallengeItemPars> nextItem);
  static void FinishChainTask();

  StateType stateType = StateType::Lock;
  Ref<Node> _lock, _unOpen, _play, _finish, _offline;
  Ref<LocalizeTextMeshProUGUI> countDownText;
  Ref<RcWeeklyChallengePrgs> _playPrgsView;
  Tween tween, tween2, tween3;
  bool flying = false;
  float _tick = 0;
  EventSubscriptions _listening;
};

// What the claim window shows and whom it answers.
struct RcWeeklyChallengeGetRewardPars : UIWindowData {
  UitRcWeeklyChallengeItemPars curItem;
  std::optional<UitRcWeeklyChallengeItemPars> nextItem;
  Ref<Node> src;
  Action<> claim;
  Action<> finish;
};

// Shows a granted step's reward flying in from the gate and, with a step to come, the next reward flying back.
class RcWeeklyChallengeGetReward : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UISevenChallenge/UICommonWeeklyChallegeReward";
  static Ref<RcWeeklyChallengeGetReward> Open(std::shared_ptr<RcWeeklyChallengeGetRewardPars> pars);

  void OnContinue();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  static Routine ShowNext(Ref<RcWeeklyChallengeGetReward> self);
  void FadeBackground(float alpha);
  void Done();

  std::shared_ptr<RcWeeklyChallengeGetRewardPars> _pars;
  Ref<Node> _flyRoot;
  Ref<RcWeeklyChallengeItem> _item;
  Ref<Button> _continue;
};

}  // namespace velmora

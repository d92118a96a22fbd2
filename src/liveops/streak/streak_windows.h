#pragma once

#include <memory>

#include "economy/wallet/res_data.h"
#include "engine/routines/routine.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/streak/streak_activity.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Layout;
class LocalizeTextMeshProUGUI;

// Invites the player to the ladder once it is open (show type 1), or announces it while it is only shown (0).
class StreakLadderPop : public UIWindowController {
 protected:
  explicit StreakLadderPop(const StreakLadderTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void OnClickPlayBtn();
  void OnClick_Close();
  Routine CloseAfterHide(bool play);
  void OnPlay();
  void ShowPlay();

  StreakLadderActivity& Ladder() const { return StreakLadderActivity::Of(_traits); }

  const StreakLadderTraits& _traits;
  Ref<Animator> _animator;
  bool isPlayingAnim = false;
  int showType = 0;
  float _sinceShown = 0;
};

// The rewards of one box, shown while the ladder's marker passes it. They are paid already.
class StreakLadderCollect : public UIWindowController {
 protected:
  explicit StreakLadderCollect(const StreakLadderTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClickCollectBtn();
  Routine CloseAfterHide();

  const StreakLadderTraits& _traits;
  Ref<Animator> _animator;
  std::shared_ptr<Layout> tempItem;
  bool isPlayingAnim = false;
  ResList rewardList;
  int boxResId = 0;
  Action<> _onCloseCallBack;
};

// The ladder's entry on the lobby's left side bar: the player's layer and the time left. Its number stays at the
// layer before a win until its climb has played on the way home.
class StreakLadderInlet : public Aux_ItemBase {
 public:
  // Nothing while the entrance is not to show.
  static Ref<Component> CreateHomeUI(const StreakLadderTraits& traits, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  explicit StreakLadderInlet(const StreakLadderTraits& traits) : _traits(traits) {}

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnBackHome();
  Routine PlayClimb();
  Routine UpdateTimerEverySecond();
  void UpdateTimer();

  StreakLadderActivity& Ladder() const { return StreakLadderActivity::Of(_traits); }

  const StreakLadderTraits& _traits;
  Ref<Animator> iconAni;
  Ref<Node> Count;
  Ref<LocalizeTextMeshProUGUI> _countText;
  Ref<LocalizeTextMeshProUGUI> _textTime;
  RoutineHandle _timer;
};

class StreakBallonPopController : public StreakLadderPop {
 public:
  StreakBallonPopController() : StreakLadderPop(kBalloonLadder) {}
};
class StreakSeabedPopController : public StreakLadderPop {
 public:
  StreakSeabedPopController() : StreakLadderPop(kSeabedLadder) {}
};
class StreakBallonCollectController : public StreakLadderCollect {
 public:
  StreakBallonCollectController() : StreakLadderCollect(kBalloonLadder) {}
};
class StreakSeabedCollectController : public StreakLadderCollect {
 public:
  StreakSeabedCollectController() : StreakLadderCollect(kSeabedLadder) {}
};
class StreakBallonButtonController : public StreakLadderInlet {
 public:
  StreakBallonButtonController() : StreakLadderInlet(kBalloonLadder) {}
};
class StreakSeabedButtonController : public StreakLadderInlet {
 public:
  StreakSeabedButtonController() : StreakLadderInlet(kSeabedLadder) {}
};

}  // namespace velmora

#pragma once

#include "engine/routines/routine.h"
#include "framework/events/event_dispatcher.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/battle_pass/pass_traits.h"

namespace velmora {

class PassActivity;

// A pass's entry on the lobby's right side bar: the time left, a badge of what can be claimed and the progress inside
// the level in progress. It plays a short animation on coming home after a counted win.
class PassInlet : public Aux_ItemBase {
 public:
  // Nothing while the entrance does not show; the side bar asks again at its next refresh.
  static Ref<Component> CreateHomeUI(const PassTraits& traits, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  explicit PassInlet(const PassTraits& traits) : _traits(traits) {}

 private:
  void Awake() override;
  void OnDestroy() override;

  PassActivity& Pass() const;
  void RefUI();
  void RefProgressBar();
  void OnClaimedReward();
  void OnEventGameVictory();
  Routine UpdateTimer();
  Routine PlayWin();

  const PassTraits& _traits;
  RoutineHandle updateTimer;
  EventSubscriptions _listening;
};

class BattlePassInletController : public PassInlet {
 public:
  BattlePassInletController() : PassInlet(kBattlePass) {}
};

class BattleCatPassInletController : public PassInlet {
 public:
  BattleCatPassInletController() : PassInlet(kBattleCatPass) {}
};

}  // namespace velmora

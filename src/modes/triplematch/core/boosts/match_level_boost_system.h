#pragma once

#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

// The boosts chosen before a level, the lightning and the clock: each is used once, a second after play begins,
// while it is chosen or its item is unlimited. The choice stays for later levels.
class MatchLevelBoostSystemTM : public GlobalSystemTM<MatchLevelBoostSystemTM>, public IInitable {
 public:
  static constexpr float kUseDelaySeconds = 1.0f;

  void Init() override;
  void Release() override;

  void OnGameStartEvt(const BaseEvent& evt);
  // Each ends at once when its boost is neither chosen nor unlimited. A wait outlives the level: its use then reaches
  // no one.
  static Routine UseLevelBoostClock();
  static Routine UseLevelBoostLighting();

 private:
  EventSubscriptions _listening;
};

}  // namespace velmora

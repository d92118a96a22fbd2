#pragma once

#include <map>
#include <memory>

#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/level/layout_result.h"

namespace velmora {

struct RcPrepareStatePars : RcStatePars {
  FsmParsForRc FsmParsForRc;
};
struct RcCreateStatePars : RcStatePars {
  velmora::FsmParsForRc FsmParsForRc;
  LayoutResult layoutResult;
};
struct RcPlayStatePars : RcStatePars {
  std::shared_ptr<velmora::FsmParsForRc> FsmParsForRc;
};

// One state of a level. Only the create state waits across frames as it enters.
class IMatchBaseState {
 public:
  virtual ~IMatchBaseState() = default;
  virtual TcStateTypes Types() const = 0;
  virtual Routine Enter(std::shared_ptr<RcStatePars> pars) = 0;
  virtual void Update(float deltaTime) {}
  virtual void Exit() {}
};

// Asks the level's state machine for a state, at the bus's next delivery.
void RequestLevelState(TcStateTypes state, std::shared_ptr<RcStatePars> pars);

// The level's state machine: prepare, create, play, finish, destroy. It changes only when the bus delivers a request.
class MatchStateSystemTM : public GlobalSystemTM<MatchStateSystemTM>, public IInitable, public IUpdatable {
 public:
  void Init() override;
  void Release() override;
  void Update(float deltaTime) override;

  // Throws for a type registered twice.
  void RegisterState(TcStateTypes types);
  IMatchBaseState* CurrentState() const { return _curState; }
  IMatchBaseState* PreviousState() const { return _preState; }

  // What the create state does with the level's items before play; the item system fills it.
  static inline std::function<Routine(const RcCreateStatePars&)> createItems;

 private:
  Routine ChangeStateAsync(TcStateTypes stateTypes, std::shared_ptr<RcStatePars> pars);

  std::map<TcStateTypes, std::unique_ptr<IMatchBaseState>> _states;
  IMatchBaseState* _curState = nullptr;
  IMatchBaseState* _preState = nullptr;
  EventSubscriptions _listening;
};

}  // namespace velmora

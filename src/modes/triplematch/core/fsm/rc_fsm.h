#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "engine/data/enum_names.h"
#include "engine/routines/routine.h"
#include "modes/triplematch/core/config/tmatch_config.h"

namespace velmora {

struct RcLevelData;

NAMED_ENUM(RcFsmStateEnum, Non, Transition, Login, TripleMatchLobby, TripleMatch);

struct FsmParamRcBase {
  virtual ~FsmParamRcBase() = default;
  virtual std::string ToString() const { return "FsmParamRcBase"; }
};
using FsmParamRcPtr = std::shared_ptr<FsmParamRcBase>;

// A level: the main level being played and the layout that lays it out.
struct FsmParsForRc : FsmParamRcBase {
  RowPtr<Rc::LayoutRc> LayoutRcCfg;
  int level = 0;
  std::string ToString() const override;
};

// The lobby, with the result of the level just finished, if any.
struct FsmParamRcLob : FsmParamRcBase {
  std::shared_ptr<RcLevelData> LastRcLevelData;
  std::string ToString() const override { return "FsmParamRcLob"; }
};

// A state of the mode: its lobby or a level. It owns what it builds on entry until it exits.
class IFsmStateRc {
 public:
  virtual ~IFsmStateRc() = default;
  virtual RcFsmStateEnum TypeRc() const = 0;
  virtual Routine PreEnterAsync(FsmParamRcPtr param) = 0;
  virtual void EnterFinish() {}
  virtual void Update(float deltaTime) {}
  virtual void LateUpdate(int lateUpdateCount) {}
  virtual void Exit() {}
};

// The mode's own state machine, beside the app's scene state machine. One lives for the whole run.
class RcFsmMainCtr {
 public:
  // Throws for a value registered twice.
  void RigsterState(RcFsmStateEnum type, std::unique_ptr<IFsmStateRc> state);

  // Starts the change and returns before it has finished: the new state is current at once, its entry goes on over
  // the next frames. The callback runs once it has entered. A request while another change waits replaces it.
  void ChangeState(RcFsmStateEnum newStateEnum, FsmParamRcPtr param, bool force, Action<> callBack = {});

  void Update(float deltaTime);
  void LateUpdate(int lateUpdateCount);
  void EnterFinish();
  void Release();

  IFsmStateRc* PreviewStateRc() const { return _preview; }
  IFsmStateRc* CurrentStateRc() const { return _current; }
  IFsmStateRc* PreviousStateRc() const { return _previous; }
  bool IsIn(RcFsmStateEnum type) const { return _current && _current->TypeRc() == type; }

  // Hides the home's room, main camera and page, the tabs and the lobby's interface, while a level shows; the app
  // fills it.
  Action<> hideHome;

  // The one of the run, made at start-up.
  static RcFsmMainCtr& Instance();

 private:
  Routine Enter(IFsmStateRc* state, FsmParamRcPtr param, Action<> callBack, int change);

  std::map<RcFsmStateEnum, std::unique_ptr<IFsmStateRc>> _stateDic;
  IFsmStateRc* _preview = nullptr;
  IFsmStateRc* _current = nullptr;
  IFsmStateRc* _previous = nullptr;
  int _changes = 0;
};

}  // namespace velmora

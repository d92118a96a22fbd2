/*
 * A change exits the old state and makes the new one current at once; a routine then awaits its
 * entry, runs the callback and calls EnterFinish. Updates reach the current state even while that
 * entry is awaited. A state must be registered before it is asked for: an unknown one is logged
 * and the current state stays.
 */
#include "modes/triplematch/core/fsm/rc_fsm.h"

#include <stdexcept>

#include "framework/core/debug_util.h"

namespace velmora {

std::string FsmParsForRc::ToString() const {
  return fmt::format("FsmParsForRc(level={}, layout={})", level, LayoutRcCfg ? LayoutRcCfg->Id : 0);
}

RcFsmMainCtr& RcFsmMainCtr::Instance() {
  static auto* const instance = new RcFsmMainCtr();
  return *instance;
}

void RcFsmMainCtr::RigsterState(RcFsmStateEnum type, std::unique_ptr<IFsmStateRc> state) {
  if (!_stateDic.emplace(type, std::move(state)).second) {
    throw std::invalid_argument("RcFsmMainCtr: state registered twice: " + std::string(EnumName(type)));
  }
}

void RcFsmMainCtr::ChangeState(RcFsmStateEnum newStateEnum, FsmParamRcPtr param, bool force, Action<> callBack) {
  DebugUtil::LogWarning("FSM ChangeState, newStateType = {0}, stateParam={1}, _currentState={2}",
                        EnumName(newStateEnum), param ? param->ToString() : "null",
                        _current ? EnumName(_current->TypeRc()) : "null");
  const auto found = _stateDic.find(newStateEnum);
  IFsmStateRc* state = found == _stateDic.end() ? nullptr : found->second.get();
  if (!state) {
    DebugUtil::LogError("ChangeState, new state is null!");
    return;
  }
  // Without force, a request for the current state ends here and its callback is dropped.
  if (!force && state == _current) return;
  _preview = state;
  // Has to run before _current moves on, since IsIn reads it.
  if (newStateEnum == RcFsmStateEnum::TripleMatch && IsIn(RcFsmStateEnum::TripleMatchLobby) && hideHome) hideHome();
  _previous = _current;
  if (_current) _current->Exit();
  _current = state;
  // The number tells apart two entries of one state: when a forced change re-enters it during
  // entry 1, _current matches for both, but _changes is 2, so entry 1 stops.
  StartGlobalRoutine(Enter(state, std::move(param), std::move(callBack), ++_changes));
}

Routine RcFsmMainCtr::Enter(IFsmStateRc* state, FsmParamRcPtr param, Action<> callBack, int change) {
  co_await state->PreEnterAsync(std::move(param));
  // A later change has exited this state already.
  if (change != _changes || _current != state) co_return;
  if (callBack) callBack();
  EnterFinish();
}

void RcFsmMainCtr::Update(float deltaTime) {
  if (_current) _current->Update(deltaTime);
}

void RcFsmMainCtr::LateUpdate(int lateUpdateCount) {
  if (_current) _current->LateUpdate(lateUpdateCount);
}

void RcFsmMainCtr::EnterFinish() {
  if (_current) _current->EnterFinish();
}

void RcFsmMainCtr::Release() {
  if (_current) _current->Exit();
  // An entry still awaited then no longer matches _current and ends without its callback.
  _current = nullptr;
}

}  // namespace velmora

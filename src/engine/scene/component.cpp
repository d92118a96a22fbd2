/*
 * Takes a component through waking, running and destruction, and hands its routines and delayed
 * calls to the scheduler with itself as host. SyncWithNode works out from the node and the flags
 * whether it should run, and SetRunning updates the engine's hook lists before telling the
 * component. Finish ends that path for good: once `_finishing` is set, the component neither wakes
 * nor runs again, and new routines and calls are refused.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/engine.h"
#include "engine/scene/hook_list.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

void Component::SetEnabled(bool enabled) {
  _enabled = enabled;
  // Without a node, as in the constructor, the flag is only kept for a later SyncWithNode.
  if (_node) SyncWithNode();
}

// Compares the state with what it should be, so it is right however the hooks have changed things on the way.
void Component::SyncWithNode() {
  if (!_awake && !_finishing && _node->ActiveInHierarchy()) {
    // Set before the hook, so that an Awake which leads back here does not run twice.
    _awake = true;
    RunHook(&Component::Awake, "Awake");
  }
  SetRunning(_enabled && !_finishing && _node->ActiveInHierarchy());
}

void Component::SetRunning(bool running) {
  if (running == _running) return;
  // Set first, so that OnEnable may disable the component again: the nested call sees the change,
  // takes it off the lists and runs OnDisable.
  _running = running;
  Engine& engine = Engine::Instance();
  // Until its Start is run, a component is on the start list alone; from then on it belongs on the
  // three update lists instead.
  for (int hook = 0; hook < kFrameHookCount; ++hook) {
    if (!running) {
      engine.Hooks(hook).Remove(*this);
    } else if (_started == (hook != kStart)) {
      engine.Hooks(hook).Add(*this);
    }
  }
  if (running) {
    RunHook(&Component::OnEnable, "OnEnable");
  } else {
    RunHook(&Component::OnDisable, "OnDisable");
  }
}

void Component::RunHook(void (Component::*hook)(), const char* name) {
  try {
    (this->*hook)();
  } catch (...) {
    ReportCaught(name);
  }
}

void Component::ReportCaught(const char* hook) const {
  EngineErrors::ReportCaught(fmt::format("{}::{} on {}", _class->name, hook, _node->Path()));
}

std::string Component::DescribeHost() const { return fmt::format("{} on {}", _class->name, _node->Path()); }

void Component::FixedUpdate() { Engine::Instance().Hooks(kFixedUpdate).RemoveForGood(*this); }
void Component::Update() { Engine::Instance().Hooks(kUpdate).RemoveForGood(*this); }
void Component::LateUpdate() { Engine::Instance().Hooks(kLateUpdate).RemoveForGood(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (_finishing || !_node->ActiveInHierarchy()) {
    Log::Warning("A routine of {} was not started: {} is inactive", _class->name, _node->Path());
    return {};
  }
  return RoutineScheduler::Instance().Start(std::move(routine), this);
}

// The caller's handle is emptied before the stop, which may run destructors that look at it.
void Component::StopRoutine(RoutineHandle& routine) { std::exchange(routine, {}).Stop(); }

void Component::StopAllRoutines() {
  if (!RoutineTasks().empty()) RoutineScheduler::Instance().StopRoutinesOf(*this);
}

RoutineHandle Component::CallAfter(float seconds, Action<> action) {
  // Unlike a routine, a call can be set up while the node is inactive.
  if (_finishing) return {};
  return RoutineScheduler::Instance().Schedule(std::move(action), seconds, std::nullopt, this);
}

RoutineHandle Component::CallRepeating(float firstSeconds, float everySeconds, Action<> action) {
  if (_finishing) return {};
  return RoutineScheduler::Instance().Schedule(std::move(action), firstSeconds, everySeconds, this);
}

void Component::CancelCalls() { RoutineScheduler::Instance().CancelCallsOf(*this, nullptr); }

void Component::CancelCalls(const Action<>& action) { RoutineScheduler::Instance().CancelCallsOf(*this, &action); }

bool Component::HasCalls() const {
  return std::ranges::any_of(RoutineTasks(), [](const auto& task) { return task->isCall; });
}

bool Component::CallMethod(std::string_view name, const Args& args) {
  const MethodTable::Method* method = _class->methods.Find(name);
  // An exception from the method passes on to the caller, unlike one from a hook.
  if (method) (*method)(*this, args);
  return method != nullptr;
}

void Component::Finish() {
  if (std::exchange(_finishing, true)) return;
  StopAllRoutines();
  CancelCalls();
  // OnDisable runs only if the component was running, so a disabled one that has woken gets
  // OnDestroy alone.
  SetRunning(false);
  if (_awake) RunHook(&Component::OnDestroy, "OnDestroy");
}

// Only queued: the engine destroys it after the end-of-frame routines.
void Component::DestroyComponent() { Engine::Instance()._doomed.emplace_back(this); }

void Component::DestroyComponentNow() {
  if (_finishing) return;
  Finish();
  // Its last hooks may have destroyed the whole node.
  if (IsDestroyed()) return;
  if (_node->_rect == this) _node->_rect = nullptr;
  std::erase(_node->_components, this);
  RetireIdentity();
  // Not deleted here, as one of its own methods may still be on the call stack. The engine frees
  // it later.
  Engine::Instance()._retired.push_back(this);
}

void Destroy(Component* component) {
  if (component) component->DestroyComponent();
}

void DestroyNow(Component* component) {
  if (component) component->DestroyComponentNow();
}

}  // namespace velmora

#include "engine/scene/engine.h"

#include <malloc.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/net/http_client.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/frame_tweens.h"
#include "engine/scene/hook_list.h"
#include "engine/scene/scene.h"
#include "engine/timing/clock.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

// The heap gives each thread that allocates an arena of its own, up to eight a core, and an arena keeps what is freed
// in it for its own later blocks. Over 800,000 frames of play the arenas held 49 MB free, and more the longer play went
// on; bounded to two, which all threads share, they held 18 MB, and the frames took no longer. Set before main, and so
// before any thread has taken an arena: every program that runs the engine starts with it.
constexpr int kHeapArenas = 2;
[[maybe_unused]] const int kArenasBounded = mallopt(M_ARENA_MAX, kHeapArenas);

}  // namespace

struct Engine::Inbox {
  std::vector<std::function<void()>> Take() {
    const std::lock_guard lock(mutex);
    return std::exchange(work, {});
  }

  std::mutex mutex;
  std::vector<std::function<void()>> work;
};

Engine& Engine::Instance() {
  // Never freed: static objects still reach for the scene while the program ends.
  static auto* engine = new Engine;
  return *engine;
}

Engine::Engine() : _inbox(std::make_unique<Inbox>()) {
  for (int hook = 0; hook < Component::kFrameHookCount; ++hook) _hooks.push_back(std::make_unique<HookList>(hook));
}

HookList& Engine::Hooks(int hook) { return *_hooks[hook]; }

void Engine::RunFrame() {
  if (_inFrame) throw EngineError("a frame cannot be run from inside a frame");
  _inFrame = true;
  RoutineScheduler& routines = RoutineScheduler::Instance();

  Time::BeginFrame();
  RunPosted();
  Http::Pump();
  RunSystems(FramePhase::Input);
  while (Time::NextFixedStep()) {
    RunHooks(Component::kFixedUpdate, &Component::FixedUpdate, "FixedUpdate");
    RunSystems(FramePhase::Physics);
    routines.Run(RoutineScheduler::Pass::FixedStep);
  }
  RunStarts();
  RunHooks(Component::kUpdate, &Component::Update, "Update");
  routines.Run(RoutineScheduler::Pass::Frame);
  frameTweens->Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
  RunSystems(FramePhase::Animators);
  RunHooks(Component::kLateUpdate, &Component::LateUpdate, "LateUpdate");
  RunSystems(FramePhase::Layout);
  RunSystems(FramePhase::Draw);
  routines.Run(RoutineScheduler::Pass::EndOfFrame);
  DestroyDoomed();
  FreeRetired();
  Preferences::SaveInBackground();
  _inFrame = false;
}

void Engine::Step(double seconds) {
  constexpr double kLongestNetworkWait = 5;
  ManualClock* clock = Clock::Manual();
  if (!clock) throw EngineError("only the hand-stepped clock can be stepped");
  Http::WaitUntilIdle(kLongestNetworkWait);
  clock->Advance(seconds);
  RunFrame();
}

void Engine::AddSystem(FramePhase phase, Action<> system) {
  auto& systems = _systems[static_cast<size_t>(phase)];
  if (std::ranges::find(systems, system) == systems.end()) systems.push_back(std::move(system));
}

// Emptied rather than erased, as its phase may be running.
void Engine::RemoveSystem(FramePhase phase, const Action<>& system) {
  std::ranges::replace(_systems[static_cast<size_t>(phase)], Action<>(system), Action<>());
}

void Engine::RunSystems(FramePhase phase) {
  static constexpr std::string_view kNames[kPhaseCount] = {"input", "physics", "animators", "layout", "drawing"};
  const auto index = static_cast<size_t>(phase);
  auto& systems = _systems[index];
  std::erase_if(systems, [](const Action<>& system) { return system.Expired(); });
  for (size_t i = 0; i < systems.size(); ++i) EngineErrors::Contain(kNames[index], systems[i]);
}

void Engine::Post(std::function<void()> work) {
  const std::lock_guard lock(_inbox->mutex);
  _inbox->work.push_back(std::move(work));
}

void Engine::RunPosted() {
  for (const auto& work : _inbox->Take()) EngineErrors::Contain("posted work", work);
}

// Also those that an earlier Start brings in.
void Engine::RunStarts() {
  HookList& waiting = Hooks(Component::kStart);
  for (size_t i = 0; i < waiting.Size(); ++i) {
    Component* component = waiting[i];
    if (!component) continue;
    waiting.Remove(*component);
    component->_started = true;
    for (int hook = Component::kFixedUpdate; hook < Component::kFrameHookCount; ++hook) Hooks(hook).Add(*component);
    component->RunHook(&Component::Start, "Start");
  }
  waiting.CloseHoles();
}

void Engine::RunHooks(int hook, void (Component::*method)(), const char* name) {
  HookList& list = Hooks(hook);
  list.CloseHoles();
  for (size_t i = 0, count = list.Size(); i < count; ++i) {
    if (Component* component = list[i]) component->RunHook(method, name);
  }
}

void Engine::Broadcast(const char* name, const Action<Component&>& tell) {
  for (const Ref<Component>& listener : Scene::FindAll<Component>()) {
    Component* component = listener;
    if (!component || !component->_awake) continue;
    try {
      tell(*component);
    } catch (...) {
      component->ReportCaught(name);
    }
  }
}

void Engine::SetFocused(bool focused) {
  if (std::exchange(_focused, focused) == focused) return;
  Broadcast("OnFocus", [focused](Component& component) { component.OnFocus(focused); });
  EngineErrors::Contain("a focus listener", [&] { focusChanged(focused); });
}

void Engine::SetPaused(bool paused) {
  if (std::exchange(_paused, paused) == paused) return;
  Broadcast("OnPause", [paused](Component& component) { component.OnPause(paused); });
  EngineErrors::Contain("a pause listener", [&] { pauseChanged(paused); });
}

void Engine::Shutdown() {
  _quitting = true;
  Broadcast("OnQuit", [](Component& component) { component.OnQuit(); });
  EngineErrors::Contain("a quit listener", quitting);
  Reset();
}

void Engine::Reset() {
  // A dying component may bring a manager back to life, and that one another; but not for ever.
  constexpr int kMostRounds = 8;
  if (_inFrame) throw EngineError("the engine cannot be reset from inside a frame");

  _quitting = true;
  for (int round = 0; round < kMostRounds; ++round) {
    for (const Ref<Node>& root : Scene::Roots()) DestroyNow(root);
    RoutineScheduler::Instance().Clear();
    frameTweens->Clear();
    FreeRetired();
    if (_roots.empty()) break;
  }
  _inbox->Take();
  _doomed.clear();
  _timed.clear();
  _focused = true;
  _paused = _quitRequested = _quitting = false;
  Http::Reset();
  Time::Reset();
  EngineErrors::Contain("a reset listener", wasReset);
}

void Engine::DestroyDoomed() {
  std::erase_if(_timed, [](const TimedDestruction& entry) {
    const bool due = Time::NowExact() + kTimeTolerance >= entry.time;
    if (due) Destroy(entry.node);
    return due || !entry.node;
  });
  for (size_t i = 0; i < _doomed.size(); ++i) {
    const Ref<Object> object = _doomed[i];
    DestroyNow(object.As<Node>());
    DestroyNow(object.As<Component>());
  }
  _doomed.clear();
}

void Engine::FreeRetired() {
  for (size_t i = 0; i < _retired.size(); ++i) delete _retired[i];
  _retired.clear();
}

}  // namespace velmora

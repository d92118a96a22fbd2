/*
 * Gives each key a deadline and a detached thread that sleeps until it has passed. The static
 * forms find or create a DelayAction for the key in the Registry and call its member form under
 * the same lock; Elapse later clears the deadline and drops the key, so that the next call starts
 * afresh. The caller's action runs after these methods have let go of the lock.
 */
#include "framework/threads/delay_action.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/core/debug_util.h"
#include "framework/core/singleton.h"

namespace velmora {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Deadline = std::optional<SteadyClock::time_point>;

// One lock guards the keys and every deadline, so that a timer never ends between a lookup and its restart.
struct Registry : Singleton<Registry> {
  // Recursive, because the static forms hold it while the member forms lock it again.
  std::recursive_mutex mutex;
  std::map<std::string, DelayAction> debounced;
  std::map<std::string, DelayAction> throttled;
};

SteadyClock::time_point After(int timeMs) { return SteadyClock::now() + std::chrono::milliseconds(timeMs); }

// Sleeps until the deadline, which may move meanwhile, then clears it and forgets the key.
void Elapse(Deadline& deadline, std::map<std::string, DelayAction>& keys, const std::string& key) {
  std::unique_lock lock(Registry::Instance().mutex);
  // With 100 ms asked at 0 and again at 60, the thread wakes at 100, finds the deadline at 160 and
  // sleeps on.
  while (SteadyClock::now() < *deadline) {
    const SteadyClock::time_point until = *deadline;
    lock.unlock();
    std::this_thread::sleep_until(until);
    lock.lock();
  }
  deadline.reset();
  keys.erase(key);
}

}  // namespace

struct DelayAction::Timers {
  Deadline debounce;
  Deadline throttle;
};

DelayAction::DelayAction() : _timers(std::make_shared<Timers>()) {}

void DelayAction::Debounce(const std::string& key, int timeMs, Work action) {
  Registry& registry = Registry::Instance();
  const std::lock_guard lock(registry.mutex);
  registry.debounced[key].Debounce(key, timeMs, nullptr, std::move(action));
}

void DelayAction::Throttle(const std::string& key, int timeMs, const Work& action) {
  bool admitted = false;
  {
    Registry& registry = Registry::Instance();
    const std::lock_guard lock(registry.mutex);
    // Only notes the admission. Running the real action here would hold the lock and stall the
    // timers of other keys.
    registry.throttled[key].Throttle(key, timeMs, nullptr, [&admitted] { admitted = true; });
  }
  if (admitted) InvokeAction(action, nullptr);
}

void DelayAction::InvokeAction(const Work& action, Invoker* invoker) {
  if (!action) return;
  if (invoker && invoker->InvokeRequired()) {
    invoker->Invoke(action);
  } else {
    action();
  }
}

void DelayAction::Debounce(const std::string& key, int timeMs, std::shared_ptr<Invoker> invoker, Work action) {
  const std::lock_guard lock(Registry::Instance().mutex);
  const bool running = _timers->debounce.has_value();
  // Moved on each call, but only a call that finds no timer starts a thread, so later actions of
  // the burst are discarded.
  _timers->debounce = After(timeMs);
  if (running) return;

  // The copy of _timers keeps the deadline alive after Elapse has erased the DelayAction from its
  // map.
  std::thread([timers = _timers, key, invoker = std::move(invoker), action = std::move(action)] {
    Elapse(timers->debounce, Registry::Instance().debounced, key);
    try {
      InvokeAction(action, invoker.get());
    } catch (const std::exception& error) {
      DebugUtil::LogError(error);
    }
  }).detach();
}

void DelayAction::Throttle(const std::string& key, int timeMs, const std::shared_ptr<Invoker>& invoker,
                           const Work& action) {
  {
    const std::lock_guard lock(Registry::Instance().mutex);
    // Unlike in Debounce, a refused call leaves the deadline alone, so steady calls still get
    // through once a period.
    if (_timers->throttle) return;
    _timers->throttle = After(timeMs);
    std::thread([timers = _timers, key] { Elapse(timers->throttle, Registry::Instance().throttled, key); }).detach();
  }
  InvokeAction(action, invoker.get());
}

}  // namespace velmora

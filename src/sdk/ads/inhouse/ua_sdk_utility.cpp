/*
 * Gives the ad client one runner for queued tasks, periodic listeners, pause callbacks, delays and
 * routines. Only the task queue is behind a lock; the listeners and pause callbacks have none and
 * belong to the main thread. Each frame empties the queue first and then goes through the
 * listeners.
 */
#include "sdk/ads/inhouse/ua_sdk_utility.h"

#include <deque>
#include <mutex>

#include "engine/core/log.h"
#include "engine/timing/time.h"
#include "framework/core/manager.h"

namespace velmora::UA::UaSdkUtility {
namespace {

class MainBehaviour : public Manager<MainBehaviour> {
 public:
  struct UpdateEntity {
    Action<> action;
    float interval = 0;
    float lastUpdate = 0;
  };

  void Enqueue(Action<> action) {
    const std::lock_guard lock(_actionsLock);
    _actions.push_back(std::move(action));
  }

  // A deque, because adding at its end leaves the listener that is running in place; a vector
  // could move it.
  std::deque<UpdateEntity> listeners;
  std::vector<Action<bool>> pauseCallbacks;

 private:
  void InitImmediately() override { OwnNode().SetName("[UaSdkUtility]"); }

  std::optional<Action<>> Dequeue() {
    // The lock is released before the task runs, so a task may queue another without a deadlock.
    const std::lock_guard lock(_actionsLock);
    if (_actions.empty()) return std::nullopt;
    Action<> action = std::move(_actions.front());
    _actions.pop_front();
    return action;
  }

  void Update() override {
    while (const auto action = Dequeue()) EngineErrors::Contain("MainThreadTask failed", *action);
    const float now = Time::RealtimeSinceStartup();
    // By index: a listener may add another.
    for (size_t i = 0; i < listeners.size(); ++i) {
      // With an interval of 1 and a last run at 12.3, a listener waits until the time is past
      // 13.3. A new one counts from 0, so it is usually due at once.
      if (listeners[i].interval + listeners[i].lastUpdate >= now) continue;
      listeners[i].action();
      listeners[i].lastUpdate = now;
    }
  }

  void OnPause(bool paused) override {
    // Goes through a copy, so a callback may add another, which is first called at the next
    // change.
    for (const auto& callback : std::vector(pauseCallbacks))
      EngineErrors::Contain("[UaSdk] OnApplicationPause", [&] { callback(paused); });
  }

  std::mutex _actionsLock;
  std::deque<Action<>> _actions;
};

}  // namespace

void EnsureCreated() { MainBehaviour::Instance(); }

void EnqueueMainThreadTask(Action<> action) { MainBehaviour::Instance().Enqueue(std::move(action)); }

void AddLooseUpdateListener(Action<> listener, float intervalSeconds) {
  MainBehaviour::Instance().listeners.push_back({std::move(listener), intervalSeconds});
}

void AddApplicationPauseCallback(Action<bool> callback) {
  MainBehaviour::Instance().pauseCallbacks.push_back(std::move(callback));
}

void DelayCall(Action<> action, float delayInSeconds) {
  MainBehaviour::Instance().CallAfter(delayInSeconds, std::move(action));
}

RoutineHandle StartRoutine(Routine routine) {
  return routine ? MainBehaviour::Instance().StartRoutine(std::move(routine)) : nullptr;
}

void Release() {
  // The check avoids making a runner only to destroy it. Listeners, callbacks and queued tasks go
  // with it and must be added again.
  if (MainBehaviour::HasInstance()) DestroyNow(MainBehaviour::Instance().GetNode());
}

}  // namespace velmora::UA::UaSdkUtility

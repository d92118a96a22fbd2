/*
 * Delays and limits keyed actions by due times in steady milliseconds. TimerManager drives both
 * Step methods, which SweepPace thins out to about one sweep per tenth of a second, so an action
 * or the end of a freeze can come that much late. Actions run with neither manager's lock held.
 */
#include "framework/timers/delay_action_manager.h"

#include "framework/core/debug_util.h"
#include "framework/timers/timer_manager.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"

namespace velmora {

bool SweepPace::Due(float deltaTime) {
  constexpr float kSweepSeconds = 0.1f;

  const bool due = _gathered >= kSweepSeconds;
  // With frames of 0.04 s the sum reaches 0.12 on the third call, and the fourth reports due and
  // starts again from 0.
  _gathered = due ? 0 : _gathered + deltaTime;
  return due;
}

void DelayActionManager::InitImmediately() {
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &DelayActionManager::Step));
}

void DelayActionManager::DebounceInMainThread(const std::string& key, int timeMs, Action<> action) {
  if (!action || key.empty()) return;
  if (timeMs < 1) return action();

  const std::lock_guard lock(_mutex);
  // Replaces both time and action: 200 ms asked at 1000 and again at 1150 runs only the second
  // action, from 1350 on.
  _pending[key] = {TimeUtils::SteadyMilliseconds() + timeMs, std::move(action)};
}

void DelayActionManager::Step(float deltaTime) {
  if (!_pace.Due(deltaTime)) return;

  // Only the keys that are due are copied, into a list kept from step to step, so that a quiet step allocates nothing.
  _dueKeys.clear();
  {
    const std::lock_guard lock(_mutex);
    const int64_t now = TimeUtils::SteadyMilliseconds();
    for (const auto& [key, pending] : _pending) {
      if (now >= pending.dueTime) _dueKeys.push_back(key);
    }
  }
  // Taken out before it runs: the action may throw, or schedule itself again under the same key.
  for (const std::string& key : _dueKeys) TakeIfDue(key)();
}

Action<> DelayActionManager::TakeIfDue(const std::string& key) {
  const std::lock_guard lock(_mutex);
  Pending& pending = _pending.at(key);
  // Checked again, because an action run earlier in this sweep, or another thread, may have put
  // the key off.
  if (TimeUtils::SteadyMilliseconds() < pending.dueTime) return nullptr;
  Action<> action = std::move(pending.action);
  _pending.erase(key);
  return action;
}

void SingleActionManager::InitImmediately() {
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &SingleActionManager::Step));
}

void SingleActionManager::ExecuteOnceInFreezeTime(const std::string& key, int freezeTime, const Action<>& action) {
  if (!action || key.empty()) return;
  if (IsFrozen(key)) return DebugUtil::Log("SingleActionManager: Task is frozen: key {0}", key);

  action();
  // Not reached if the action throws, so a failed one can be tried again at once; the freeze
  // counts from the action's end.
  if (freezeTime <= 0) return;
  const std::lock_guard lock(_mutex);
  _frozenUntil[key] = TimeUtils::SteadyMilliseconds() + freezeTime;
}

bool SingleActionManager::IsFrozen(const std::string& key) {
  const std::lock_guard lock(_mutex);
  // Presence alone decides, so the key stays frozen until a sweep removes its entry.
  return _frozenUntil.contains(key);
}

void SingleActionManager::Step(float deltaTime) {
  if (!_pace.Due(deltaTime)) return;
  const std::lock_guard lock(_mutex);
  std::erase_if(_frozenUntil,
                [now = TimeUtils::SteadyMilliseconds()](const auto& entry) { return entry.second <= now; });
}

}  // namespace velmora

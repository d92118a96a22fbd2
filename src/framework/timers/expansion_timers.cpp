/*
 * Counts timers down in two lists, one per clock, and fires those whose time has run out. Update
 * makes one Pass over each list, and loops that have fired go on to CatchUp for periods still
 * owed. Callbacks may add, move or shut down timers in the middle of a pass, so it walks a copy,
 * consults flags on each timer and erases spent ones at the end.
 */
#include "framework/timers/expansion_timers.h"

#include <algorithm>

#include "engine/timing/time.h"

namespace velmora {
namespace UIExpansion {

struct TimerManager::Timer {
  int id = 0;
  TimerHandler handler;
  Args args;
  float period = 0;
  float left = 0;
  bool isLoop = false;
  bool isUnscaled = false;
  bool isRunning = true;
  bool isNeedRemove = false;
  // Cleared by Shutdown, so that a pass still walking its copy skips timers no longer in a list.
  bool isListed = true;
};

int TimerManager::AddTimer(TimerHandler callback, float time, bool isLoop, bool isUnscaled, Args args) {
  Insert(
      std::make_shared<Timer>(Timer{++_lastId, std::move(callback), std::move(args), time, time, isLoop, isUnscaled}));
  return _lastId;
}

void TimerManager::Stop(int timerId) {
  if (const auto timer = Find(timerId)) timer->isRunning = false;
}

void TimerManager::Resume(int timerId) {
  if (const auto timer = Find(timerId)) timer->isRunning = true;
}

void TimerManager::Restart(int timerId) {
  if (const auto timer = Find(timerId)) {
    timer->isRunning = true;
    timer->left = timer->period;
  }
}

void TimerManager::Reset(int timerId, TimerHandler callback, float time, bool isLoop, bool isUnscaled) {
  if (const auto timer = Find(timerId)) timer->handler = std::move(callback);
  Reset(timerId, time, isLoop, isUnscaled);
}

void TimerManager::Reset(int timerId, float time, bool isLoop, bool isUnscaled) {
  const auto timer = Find(timerId);
  if (!timer) return;
  timer->left = timer->period = time;
  timer->isLoop = isLoop;
  // Takes back a RemoveTimer that no pass has come to yet.
  timer->isNeedRemove = false;
  if (timer->isUnscaled == isUnscaled) return;

  // Erased while isUnscaled still names the old list; Insert then picks the new one from the
  // changed flag.
  std::erase(ListOf(timer->isUnscaled), timer);
  timer->isUnscaled = isUnscaled;
  Insert(timer);
}

void TimerManager::RemoveTimer(int timerId) {
  if (const auto timer = Find(timerId)) timer->isNeedRemove = true;
}

void TimerManager::Shutdown() {
  for (Timers* list : {&_timers, &_unscaledTimers}) {
    for (const auto& timer : *list) timer->isListed = false;
    list->clear();
  }
}

bool TimerManager::IsRunning(int timerId) const {
  const auto timer = Find(timerId);
  return timer && timer->isRunning;
}

float TimerManager::GetLeftTime(int timerId) const {
  const auto timer = Find(timerId);
  return timer ? timer->left : 0;
}

void TimerManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Game time goes first, so an unscaled timer added by one of its callbacks already counts down
  // this frame.
  Pass(false, deltaTime);
  Pass(true, unscaledDeltaTime);
}

std::shared_ptr<TimerManager::Timer> TimerManager::Find(int timerId) const {
  for (const Timers* list : {&_timers, &_unscaledTimers}) {
    const auto found = std::ranges::find(*list, timerId, &Timer::id);
    if (found != list->end()) return *found;
  }
  return nullptr;
}

void TimerManager::Insert(const std::shared_ptr<Timer>& timer) {
  Timers& list = ListOf(timer->isUnscaled);
  // Goes in before the first timer with more time left, so of equal ones the newest comes last.
  list.insert(std::ranges::find_if(list, [&timer](const auto& other) { return other->left > timer->left; }), timer);
}

void TimerManager::Pass(bool isUnscaled, float deltaTime) {
  // A copy, because callbacks add and move timers.
  const Timers visited = ListOf(isUnscaled);
  Timers spent;
  Timers behind;
  for (const auto& timer : visited) {
    if (!timer->isListed || timer->isUnscaled != isUnscaled) continue;
    if (timer->isNeedRemove) spent.push_back(timer);
    if (timer->isNeedRemove || !timer->isRunning) continue;
    timer->left -= deltaTime;
    if (timer->left > 0) continue;

    // Marked before it fires, so that one which throws does not fire again.
    timer->isNeedRemove = !timer->isLoop;
    timer->handler(timer->args);
    // Added rather than set, to keep the overshoot: with a period of 1 and 0.2 left, a frame of
    // 0.5 gives -0.3, then 0.7.
    if (timer->isLoop) timer->left += timer->period;
    (timer->isLoop ? behind : spent).push_back(timer);
  }
  for (const auto& timer : spent) std::erase(ListOf(isUnscaled), timer);
  CatchUp(behind);
}

void TimerManager::CatchUp(const Timers& timers) {
  for (bool fired = true; fired;) {
    fired = false;
    // Each round fires a late timer once, so several take turns. At -0.25 with a period of 0.1, a
    // timer fires three times and ends at 0.05.
    for (const auto& timer : timers) {
      // False for a period of 0 or less, or one too small to change the float; such a timer would
      // keep the rounds going without end.
      const bool gainsTime = timer->left + timer->period > timer->left;
      if (!timer->isListed || !timer->isLoop || timer->left > 0 || !gainsTime) continue;
      timer->handler(timer->args);
      timer->left += timer->period;
      fired = true;
    }
  }
}

}  // namespace UIExpansion

void TimerSubSystem::Update(float deltaTime) { timerManager.Update(deltaTime, Time::UnscaledDeltaTime()); }

}  // namespace velmora

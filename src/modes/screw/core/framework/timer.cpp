/*
 * Runs delayed and repeating callbacks on a periodic tick. Register sets a task up at once but
 * only puts it on a waiting list; UpdateAll moves waiting tasks to the running list, ticks each
 * and then drops the finished ones. A task counts its remaining time down, reports it, and at zero
 * calls its completion and either begins another period or is done.
 */
#include "modes/screw/core/framework/timer.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/timing/time.h"

namespace velmora::ScrewScripts::Framework {

void TimerTask::Set(float duration, bool ignoreTimeScale, int loopCount, bool isFirst, Action<> onSet,
                    Action<float> onUpdate, Action<> onComplete) {
  _ignoreTimeScale = ignoreTimeScale;
  _loopCount = loopCount;
  _isFirst = isFirst;
  _onSet = std::move(onSet);
  _onUpdate = std::move(onUpdate);
  _onComplete = std::move(onComplete);
  SetDuration(duration);
  // Runs inside Register, before the task is listed and before the caller has its pointer. It is
  // not guarded by Call, so an exception reaches the caller of Register and the task is never
  // queued.
  if (_onSet) _onSet();
}

// Starts the period over: with 2 seconds left of 5, setting 3 leaves 3.
void TimerTask::SetDuration(float duration) {
  _duration = duration;
  _leftTime = duration;
}

float TimerTask::GetDeltaTime() const { return _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime(); }

// Keeps a callback's exception inside its own task; otherwise it would leave UpdateAll and cost
// the tasks behind it their tick. The result tells Update whether to go on.
template <class F>
bool TimerTask::Call(const F& callback, const char* which) {
  try {
    callback();
    return true;
  } catch (const std::exception& failure) {
    Log::Error("a timer's {} failed: {}", which, failure.what());
  } catch (...) {
    Log::Error("a timer's {} failed", which);
  }
  return false;
}

// Books the immediate completion of an isFirst task as one of its loops: a count of 1 ends the
// task, while 3 becomes 2 and leaves two timed periods.
bool TimerTask::CountCompletion() {
  if (_loopCount == kEndless) return false;
  if (--_loopCount > 0) return false;
  _isDone = true;
  return true;
}

void TimerTask::Update() {
  if (IsComplete() || _isPause) return;

  if (_isFirst) {
    _isFirst = false;
    // Counted before the call: one that throws must not run again on every later tick.
    const bool done = CountCompletion();
    const bool called = !_onComplete || Call([this] { _onComplete(); }, "completion");
    if (done || !called) return;
  }

  // The update callback gets the time after this tick, which can be below zero on the last one.
  // IsComplete is asked again because that callback may have ended the task.
  _leftTime -= GetDeltaTime();
  if (_onUpdate && !Call([this] { _onUpdate(_leftTime); }, "update")) return;
  if (_leftTime > 0 || IsComplete()) return;

  // The callback sees the period run out; the period is over whether or not it succeeds, so a failing callback is not
  // retried on each later tick.
  if (_onComplete) Call([this] { _onComplete(); }, "completion");
  // A count of 2 completes twice: the first period's end lowers it to 1 and resets, the second's
  // ends the task.
  if (_loopCount == kEndless || _loopCount > 1) {
    if (_loopCount != kEndless) --_loopCount;
    Reset();
  } else {
    _loopCount = 0;
    _isDone = true;
  }
}

TimerTaskPtr Timer::Register(float duration, TimerOptions options) {
  return Register(duration, options.ignoreTimeScale, options.loopCount, options.isFirst, std::move(options.onSet),
                  std::move(options.onUpdate), std::move(options.onComplete));
}

TimerTaskPtr Timer::Register(float duration, bool ignoreTimeScale, int loopCount, bool isFirst, Action<> onSet,
                             Action<float> onUpdate, Action<> onComplete) {
  auto task = std::make_shared<TimerTask>();
  task->Set(duration, ignoreTimeScale, loopCount, isFirst, std::move(onSet), std::move(onUpdate),
            std::move(onComplete));
  _timerTaskList_ToAdd.push_back(task);
  return task;
}

void Timer::UpdateAll() {
  _timerTaskList.insert(_timerTaskList.end(), _timerTaskList_ToAdd.begin(), _timerTaskList_ToAdd.end());
  _timerTaskList_ToAdd.clear();
  // By index: a callback may register tasks, which go to the waiting list, never to this one.
  for (size_t i = 0; i < _timerTaskList.size(); ++i) {
    // This copy keeps the task alive if its callback calls DisposeAll, which empties the list and
    // so ends the walk.
    const TimerTaskPtr task = _timerTaskList[i];
    task->Update();
  }
  // Removal waits until the walk is over, so that no index shifts under it.
  std::erase_if(_timerTaskList, [](const TimerTaskPtr& task) { return task->IsComplete(); });
}

void Timer::PauseAll() {
  for (const TimerTaskPtr& task : _timerTaskList) task->Pause();
}

void Timer::ResumeAll() {
  for (const TimerTaskPtr& task : _timerTaskList) task->Resume();
}

void Timer::DisposeAll() {
  for (const TimerTaskPtr& task : _timerTaskList) task->Dispose();
  _timerTaskList.clear();
  // Without this, tasks registered since the last tick would still start on the next one.
  _timerTaskList_ToAdd.clear();
}

}  // namespace velmora::ScrewScripts::Framework

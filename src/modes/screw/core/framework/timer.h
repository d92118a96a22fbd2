#pragma once

#include <memory>
#include <vector>

#include "engine/core/callback.h"

// The screw mode's frame-driven timers: the board's animations, the boosters' effects and the screens' countdowns.
namespace velmora::ScrewScripts::Framework {

// One timer. Its service ticks it once a frame until it has made all its completions or is disposed.
class TimerTask {
 public:
  static constexpr int kEndless = -1;

  void Set(float duration, bool ignoreTimeScale, int loopCount, bool isFirst, Action<> onSet, Action<float> onUpdate,
           Action<> onComplete);
  void SetDuration(float duration);
  void Reset() { _leftTime = _duration; }
  void Pause() { _isPause = true; }
  void Resume() { _isPause = false; }
  // No callback runs after this.
  void Dispose() { _isDispose = true; }

  float GetLeftTime() const { return _leftTime; }
  // The last frame, in real or in game time.
  float GetDeltaTime() const;
  bool IsComplete() const { return _isDispose || _isDone; }
  int LoopCount() const { return _loopCount; }
  bool IsPaused() const { return _isPause; }

  // One tick. A callback that throws is logged and ends the tick; a completion that threw still counts as made.
  void Update();

 private:
  // False when it threw.
  template <class F>
  bool Call(const F& callback, const char* which);
  // Counts a completion; true once all are made.
  bool CountCompletion();

  float _duration = 0;
  bool _ignoreTimeScale = false;
  int _loopCount = 1;
  Action<> _onComplete;
  Action<> _onSet;
  Action<float> _onUpdate;
  bool _isPause = false;
  bool _isDispose = false;
  bool _isDone = false;
  bool _isFirst = false;
  float _leftTime = 0;
};

using TimerTaskPtr = std::shared_ptr<TimerTask>;

struct TimerOptions {
  bool ignoreTimeScale = false;
  int loopCount = 1;
  // The first completion comes on the first tick, before any time is counted.
  bool isFirst = false;
  Action<> onSet;
  Action<float> onUpdate;
  Action<> onComplete;
};

// The timers of the whole run. A task registered during a tick waits for the next frame's update.
class Timer {
 public:
  // onSet runs before this returns.
  TimerTaskPtr Register(float duration, TimerOptions options = {});
  TimerTaskPtr Register(float duration, bool ignoreTimeScale, int loopCount, bool isFirst, Action<> onSet = {},
                        Action<float> onUpdate = {}, Action<> onComplete = {});

  // Once a frame.
  void Update() { UpdateAll(); }
  void UpdateAll();
  // These reach only the tasks that have had an update; DisposeAll also drops those still waiting.
  void PauseAll();
  void ResumeAll();
  void DisposeAll();

  size_t RunningCount() const { return _timerTaskList.size(); }
  size_t WaitingCount() const { return _timerTaskList_ToAdd.size(); }

 private:
  std::vector<TimerTaskPtr> _timerTaskList_ToAdd;
  std::vector<TimerTaskPtr> _timerTaskList;
};

}  // namespace velmora::ScrewScripts::Framework

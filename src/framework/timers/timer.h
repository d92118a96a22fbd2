#pragma once

#include <functional>

namespace velmora::Framework {

// A countdown that its owner advances by hand.
class Timer {
 public:
  explicit Timer(float interval) : _interval(interval) {}

  // True once the interval is over, and on every call after that until Reset.
  bool Update(float deltaTime);
  bool IsOver() const { return _current >= _interval; }
  float Normalize() const { return _interval > 0 ? _current / _interval : 1; }
  void Reset() { _current = 0; }

  float Current() const { return _current; }
  void SetCurrent(float current) { _current = current; }
  float Interval() const { return _interval; }
  void SetInterval(float interval) { _interval = interval; }
  float Remain() const { return _interval - _current; }

 private:
  float _current = 0;
  float _interval;
};

// A countdown that also reports each cycle (at most one a call), and pauses itself at its end.
class AdvancedTimer : public Timer {
 public:
  AdvancedTimer(float interval, float cycle) : Timer(interval), _cycle(cycle) {}

  bool Update(float deltaTime);
  void Pause() { _paused = true; }
  void Start() { _paused = false; }

  std::function<void(AdvancedTimer&)> onCycle;
  std::function<void(AdvancedTimer&)> onEnd;

 private:
  float _cycle;
  float _inCycle = 0;
  bool _paused = false;
};

}  // namespace velmora::Framework

/*
 * Both timers add up the time they are given, clamped at the interval.
 */
#include "framework/timers/timer.h"

#include <algorithm>

namespace velmora::Framework {

bool Timer::Update(float deltaTime) {
  _current = std::min(_current + deltaTime, _interval);
  return IsOver();
}

bool AdvancedTimer::Update(float deltaTime) {
  if (_paused) return false;
  const bool ended = Timer::Update(deltaTime);

  _inCycle += deltaTime;
  if (_inCycle >= _cycle) {
    if (onCycle) onCycle(*this);
    // The excess carries over: with a cycle of 1, 0.9 plus 0.3 leaves 0.2.
    _inCycle -= _cycle;
  }
  if (!ended) return false;

  if (onEnd) onEnd(*this);
  _paused = true;
  return true;
}

}  // namespace velmora::Framework

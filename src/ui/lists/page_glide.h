#pragma once

#include "engine/canvas/controls/scroll_view.h"

namespace velmora {

// Carries a horizontal ScrollView to one of its evenly spaced pages. It counts frames, not seconds: at the usual speed
// it takes five.
class PageGlide {
 public:
  static constexpr float kUsualSpeed = 4;

  // The pages that a drag turns: one either way, or none when it was short.
  static int StepOfDrag(float normalizedDistance, int pageCount) {
    constexpr float kPagesToTurn = 0.3f;
    if (std::abs(normalizedDistance) * pageCount < kPagesToTurn) return 0;
    return normalizedDistance >= 0 ? 1 : -1;
  }

  void Start(int page, int pageCount, float speed = kUsualSpeed) {
    _target = pageCount > 1 ? page / (pageCount - 1.f) : 0;
    _speed = speed;
    _frames = 0;
    _running = true;
  }
  void Stop() { _running = false; }
  bool IsRunning() const { return _running; }

  // True in the frame in which it arrives.
  bool Step(ScrollView& scroll) {
    constexpr float kFramesAtSpeedOne = 20;
    if (!_running) return false;
    const float share = ++_frames * _speed / kFramesAtSpeedOne;
    scroll.StopMovement();
    scroll.SetHorizontalNormalizedPosition(Lerp(scroll.HorizontalNormalizedPosition(), _target, share));
    _running = share < 1;
    return !_running;
  }

 private:
  float _target = 0;
  float _speed = kUsualSpeed;
  int _frames = 0;
  bool _running = false;
};

}  // namespace velmora

/*
 * Advances the tweens of a level from one clock. The factory methods build a tween with the time
 * of the last tick, Keep puts it in the list, and Update passes each new time to the tweens in the
 * order they were added. A tween only marks itself stopped; the manager finds the mark on a later
 * tick and lets go of it then. The list and the caller share ownership, so a handle stays usable
 * after the manager has dropped the tween.
 */
#include "modes/asmr/runtime/tween_manager.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/node.h"

namespace velmora::ASMR {
namespace {

// Just under 1, in single precision: a tween this far along is at its end.
constexpr float kEnd = 0.9999999f;

// Divides in double, so large millisecond counts keep their precision until the result is
// narrowed. A duration of 0 counts as complete, so such a timed tween ends at its first update.
// The result exceeds 1 when a tick comes late.
float Fraction(uint64_t elapsed, uint64_t duration) {
  if (duration == 0) return 1;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(duration));
}

// What the timed kinds share: a start, a duration and a finish callback that runs once.
class TimedTween : public IUpdateTween {
 public:
  TimedTween(uint64_t startTime, uint64_t useTime, std::function<void()> finished)
      : _startTime(startTime), _useTime(useTime), _finshed_cb(std::move(finished)) {}

  bool IsStop() const override { return !_running; }
  void Stop() override { _running = false; }

  void Update(uint64_t nowTime) override {
    if (!_running) return;
    // The target is checked before each step, since Apply uses it unchecked. A tween that loses
    // its target ends without its finish callback.
    if (!TargetAlive()) return Stop();
    // A time before the start counts as 0; the unsigned subtraction would otherwise wrap to a huge
    // value and end the tween at once.
    _costTime = nowTime >= _startTime ? nowTime - _startTime : 0;
    const float t = Fraction(_costTime, _useTime);
    if (t > kEnd) {
      // The end is applied as exactly 1, so the aim is reached without rounding error even when
      // the tick overshoots. The tween is marked stopped before the callback runs, so a callback
      // that asks IsStop gets true.
      Apply(1);
      _running = false;
      if (_finshed_cb) _finshed_cb();
      return;
    }
    Apply(std::min(t, 1.0f));
  }

 protected:
  virtual bool TargetAlive() const = 0;
  // Receives 0 to 1, and exactly 1 at the end, where the overrides use the aim value itself.
  virtual void Apply(float t) = 0;

 private:
  uint64_t _startTime;
  uint64_t _useTime;
  std::function<void()> _finshed_cb;
  uint64_t _costTime = 0;
  bool _running = true;
};

class TweenMoveTo : public TimedTween {
 public:
  TweenMoveTo(Node& target, Vec3 initPos, Vec3 aimPos, bool local, uint64_t start, uint64_t useTime,
              std::function<void()> finished)
      : TimedTween(start, useTime, std::move(finished)), _moveTarget(&target), _aimPos(aimPos), _local(local) {
    // An initial position shorter than about 0.00001 counts as zero and leaves the node in place.
    // The origin is read after this placing, so it is right in both cases and in the chosen space,
    // local or world.
    if (glm::dot(initPos, initPos) >= 1e-10f) Place(initPos);
    _orgPos = local ? target.LocalPosition() : target.Position();
  }

 protected:
  bool TargetAlive() const override { return static_cast<bool>(_moveTarget); }
  void Apply(float t) override { Place(t >= 1 ? _aimPos : _orgPos + (_aimPos - _orgPos) * t); }

 private:
  void Place(Vec3 position) {
    if (_local) {
      _moveTarget->SetLocalPosition(position);
    } else {
      _moveTarget->SetPosition(position);
    }
  }

  Ref<Node> _moveTarget;
  Vec3 _aimPos;
  Vec3 _orgPos{0};
  bool _local;
};

// The starting size is taken when the tween is made, so a change to the camera by other code
// during the tween is overwritten at the next tick.
class TweenCameraSizeChange : public TimedTween {
 public:
  TweenCameraSizeChange(Camera& camera, float aimSize, uint64_t start, uint64_t useTime, std::function<void()> finished)
      : TimedTween(start, useTime, std::move(finished)),
        _canmeraTarget(&camera),
        _aimSize(aimSize),
        _orgSize(camera.OrthographicSize()) {}

 protected:
  bool TargetAlive() const override { return static_cast<bool>(_canmeraTarget); }
  void Apply(float t) override {
    _canmeraTarget->SetOrthographicSize(t >= 1 ? _aimSize : _orgSize + (_aimSize - _orgSize) * t);
  }

 private:
  Ref<Camera> _canmeraTarget;
  float _aimSize;
  float _orgSize;
};

// Has no finish callback and ends only by Stop or by losing its target. The node jumps to the
// start position as soon as the tween is made, before any tick.
class TweenMoveCycle : public IUpdateTween {
 public:
  TweenMoveCycle(Node& target, Vec3 startPos, Vec3 aimPos, uint64_t start, uint64_t useTime)
      : _moveTarget(&target), _tempStartPos(startPos), _tempAimPos(aimPos), _useTime(useTime), _legStart(start) {
    target.SetPosition(startPos);
  }

  bool IsStop() const override { return !_running; }
  void Stop() override { _running = false; }

  void Update(uint64_t nowTime) override {
    if (!_running) return;
    if (!_moveTarget) return Stop();
    const float t = Fraction(nowTime >= _legStart ? nowTime - _legStart : 0, _useTime);
    if (t > kEnd) {
      _moveTarget->SetPosition(_tempAimPos);
      // The ends trade places, so the same formula runs the way back. The new leg counts from this
      // tick and any overshoot is dropped: with 1200 ms legs and a tick at 1210, the return starts
      // at 1210 and is due at 2410.
      std::swap(_tempStartPos, _tempAimPos);
      _legStart = nowTime;
      return;
    }
    _moveTarget->SetPosition(_tempStartPos + (_tempAimPos - _tempStartPos) * std::min(t, 1.0f));
  }

 private:
  Ref<Node> _moveTarget;
  Vec3 _tempStartPos;
  Vec3 _tempAimPos;
  uint64_t _useTime;
  uint64_t _legStart;
  bool _running = true;
};

// Has no duration or target, so whoever made it must stop it, directly or from within its own
// callback.
class TweenUpdateCheck : public IUpdateTween {
 public:
  explicit TweenUpdateCheck(std::function<void()> update) : _update_cb(std::move(update)) {}

  bool IsStop() const override { return !_running; }
  void Stop() override { _running = false; }
  void Update(uint64_t) override {
    if (_running && _update_cb) _update_cb();
  }

 private:
  std::function<void()> _update_cb;
  bool _running = true;
};

}  // namespace

// Enough for the tweens of a busy step, so that a level's ticks never grow the lists.
constexpr size_t kTweenReserve = 64;

TweenManager::TweenManager(uint64_t nowTime) : _nowTime(nowTime) {
  _effectList.reserve(kTweenReserve);
  _removeList.reserve(kTweenReserve);
}

void TweenManager::Update(uint64_t nowTime) {
  if (!_running) return;
  _nowTime = nowTime;
  // The count is fixed before the walk, so tweens that callbacks append wait for the next tick.
  // Nothing is erased during the walk, which keeps the indices valid. A callback that stops the
  // manager ends the walk after its own tween.
  const size_t count = _effectList.size();
  if (count == 0) return;
  _removeList.clear();
  for (size_t i = 0; i < count && _running; ++i) {
    // Held by value: a callback may add tweens and so move the list.
    IUpdateTween* tween = _effectList[i].get();
    if (tween->IsStop()) {
      _removeList.push_back(tween);
    } else {
      // The extra reference keeps the tween alive through its own update, whatever the callback
      // does to the list or to other handles.
      const TweenHandle keep = _effectList[i];
      keep->Update(nowTime);
    }
  }
  // The raw pointers are still valid here, because the list owns each tween until this erase. A
  // tween that finished in this very walk is not among them; it goes at the next tick.
  for (IUpdateTween* gone : _removeList) {
    const auto found = std::find_if(_effectList.begin(), _effectList.end(),
                                    [gone](const TweenHandle& tween) { return tween.get() == gone; });
    if (found != _effectList.end()) _effectList.erase(found);
  }
  _removeList.clear();
}

// Shares the tween between the list and the caller. Dropping the returned handle does not stop it.
TweenHandle TweenManager::Keep(TweenHandle tween) {
  _effectList.push_back(tween);
  return tween;
}

TweenHandle TweenManager::MoveTo(Node& target, Vec3 initPos, Vec3 aimPos, uint64_t timeMs,
                                 std::function<void()> complete) {
  return Keep(std::make_shared<TweenMoveTo>(target, initPos, aimPos, false, _nowTime, timeMs, std::move(complete)));
}

TweenHandle TweenManager::LocalMoveTo(Node& target, Vec3 initPos, Vec3 aimPos, uint64_t timeMs,
                                      std::function<void()> complete) {
  return Keep(std::make_shared<TweenMoveTo>(target, initPos, aimPos, true, _nowTime, timeMs, std::move(complete)));
}

TweenHandle TweenManager::MoveToCycle(Node& target, Vec3 startPos, Vec3 aimPos, uint64_t timeMs) {
  return Keep(std::make_shared<TweenMoveCycle>(target, startPos, aimPos, _nowTime, timeMs));
}

TweenHandle TweenManager::CameraSizeChange(Camera& camera, float aimSize, uint64_t timeMs,
                                           std::function<void()> complete) {
  return Keep(std::make_shared<TweenCameraSizeChange>(camera, aimSize, _nowTime, timeMs, std::move(complete)));
}

TweenHandle TweenManager::UpdateCheck(std::function<void()> update) {
  return Keep(std::make_shared<TweenUpdateCheck>(std::move(update)));
}

// Takes the handle by reference and empties it, so a second call on the same handle does nothing.
void StopTween(TweenHandle& handle) {
  if (handle) handle->Stop();
  handle.reset();
}

}  // namespace velmora::ASMR

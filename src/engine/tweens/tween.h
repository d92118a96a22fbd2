#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/tweens/ease.h"

namespace velmora {

class TweenState;

enum class LoopType { Restart, Yoyo, Incremental };
// Shortest never turns more than half a circle; Full goes to the angles as written; Add turns by them.
enum class RotateMode { Shortest, Full, Add };
enum class PathType { Linear, CatmullRom };

// A handle to a running tween or sequence, made by the functions of Tweens. It plays from the next tween phase, reads
// its start value when its delay is over, and dies with its target. An empty or dead handle ignores every call.
class Tween {
 public:
  Tween() = default;
  Tween(std::nullptr_t) {}
  explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}

  // OutQuad unless set; a sequence is Linear.
  Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
  Tween SetEase(Curve curve) const;
  Tween SetDelay(float seconds) const;
  // A count of -1 never ends. A step that crosses many loops at once (a long stall in unscaled time) calls back for
  // the last of them only, or the last two of a yoyo, which passes its loops in pairs.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // The end value is added to the start value.
  Tween SetRelative(bool relative = true) const;
  // The duration is read as units per second.
  Tween SetSpeedBased(bool speedBased = true) const;
  Tween SetUnscaled(bool unscaled = true) const;
  Tween SetTimeScale(float scale) const;
  // Without auto-kill a completed tween stays, to be restarted or played backwards.
  Tween SetAutoKill(bool autoKill) const;
  // What Tweens::Kill and its kin find it by, and one more owner that it dies with.
  Tween SetTarget(Lifetime target) const;
  Tween SetId(std::string id) const;
  // Jumps to the given end value now and runs from there to the present value.
  Tween From() const;

  Tween OnStart(Action<> action) const;
  Tween OnUpdate(Action<> action) const;
  Tween OnStepComplete(Action<> action) const;
  Tween OnComplete(Action<> action) const;
  // Also after completing, but not when the target died.
  Tween OnKill(Action<> action) const;

  // For sequences. A sequence dies when the target of a step that it has yet to finish does.
  Tween Append(const Tween& step) const;
  // Starts together with the step appended last.
  Tween Join(const Tween& step) const;
  Tween Insert(float atSeconds, const Tween& step) const;
  Tween AppendInterval(float seconds) const;
  Tween PrependInterval(float seconds) const;
  Tween AppendCallback(Action<> action) const;
  Tween InsertCallback(float atSeconds, Action<> action) const;

  Tween Play() const;
  Tween Pause() const;
  void PlayForward() const;
  void PlayBackwards() const;
  void Restart() const;
  // Back to the start, paused.
  void Rewind() const;
  void Goto(float seconds, bool play = false) const;
  // Jumps to the end and runs the callbacks on the way. An endless tween cannot complete.
  void Complete() const;
  void Kill(bool complete = false) const;

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  explicit operator bool() const { return IsActive(); }
  // Both over all loops, without the delay.
  float Duration() const;
  float Elapsed() const;

  // Waits until it has completed or died.
  Wait operator co_await() const;

 private:
  std::shared_ptr<TweenState> _state;
};

// A node, or any component standing for its node. Only for parameters.
struct TweenTarget {
  TweenTarget(Node* target) : node(target) {}
  TweenTarget(Component* target) : node(target ? target->GetNode() : nullptr) {}
  template <class T>
  TweenTarget(const Ref<T>& target) : TweenTarget(target.Get()) {}

  Ref<Node> node;
};

namespace Tweens {

Tween Sequence();
Tween DelayedCall(float seconds, Action<> action, bool unscaled = true);

// The target of these is the owner of the setter, if it has one (Bind or Guard).
Tween Float(float from, float to, float seconds, Action<float> set);
Tween Int(int from, int to, float seconds, Action<int> set);
Tween Int64(int64_t from, int64_t to, float seconds, Action<int64_t> set);
Tween Vector(Point from, Point to, float seconds, Action<Vec3> set);
Tween Float(Callback<float()> get, Action<float> set, float to, float seconds);
Tween Vector(Callback<Vec3()> get, Action<Vec3> set, Point to, float seconds);
Tween Colors(Callback<Color()> get, Action<Color> set, Color to, float seconds);

Tween Move(TweenTarget target, Point to, float seconds);
Tween MoveX(TweenTarget target, float to, float seconds);
Tween MoveY(TweenTarget target, float to, float seconds);
Tween MoveZ(TweenTarget target, float to, float seconds);
Tween LocalMove(TweenTarget target, Point to, float seconds);
Tween LocalMoveX(TweenTarget target, float to, float seconds);
Tween LocalMoveY(TweenTarget target, float to, float seconds);
Tween LocalMoveZ(TweenTarget target, float to, float seconds);
Tween AnchorMove(TweenTarget target, Vec2 to, float seconds);
Tween AnchorMoveX(TweenTarget target, float to, float seconds);
Tween AnchorMoveY(TweenTarget target, float to, float seconds);
Tween SizeDelta(TweenTarget target, Vec2 to, float seconds);
Tween Scale(TweenTarget target, Vec3 to, float seconds);
Tween Scale(TweenTarget target, float to, float seconds);
Tween ScaleX(TweenTarget target, float to, float seconds);
Tween ScaleY(TweenTarget target, float to, float seconds);
Tween Rotate(TweenTarget target, Vec3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(TweenTarget target, Vec3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
Tween Rotate(TweenTarget target, Quat to, float seconds);
Tween LocalRotate(TweenTarget target, Quat to, float seconds);

// From where the node stands through the points, at an even speed.
Tween Path(TweenTarget target, std::vector<Vec3> points, float seconds, PathType type = PathType::Linear);
Tween LocalPath(TweenTarget target, std::vector<Vec3> points, float seconds, PathType type = PathType::Linear);
Tween Jump(TweenTarget target, Point to, float height, int jumps, float seconds);
Tween LocalJump(TweenTarget target, Point to, float height, int jumps, float seconds);

// Punches and shakes are local, swing `vibrato` times a second, fade, and end where they began.
Tween PunchPosition(TweenTarget target, Point punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchScale(TweenTarget target, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(TweenTarget target, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(TweenTarget target, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90);
Tween ShakeScale(TweenTarget target, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90);
Tween ShakeRotation(TweenTarget target, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90);

// Any float property of a component: `Property(slider, &Slider::Value, &Slider::SetValue, 1, 0.3f)`.
template <class Target, class Getter, class Setter>
Tween Property(const Target& target, Getter get, Setter set, float to, float seconds) {
  return Float(Bind(target, get), Guard(target, [object = &*target, set](float value) { (object->*set)(value); }), to,
               seconds);
}

// For anything with GetColor and SetColor.
template <class Target>
Tween Tint(const Target& target, Color to, float seconds) {
  auto* object = &*target;
  return Colors([object] { return object->GetColor(); },
                Guard(target, [object](Color color) { object->SetColor(color); }), to, seconds);
}

// For anything with Alpha and SetAlpha, or with a colour.
template <class Target>
Tween Fade(const Target& target, float to, float seconds) {
  auto* object = &*target;
  if constexpr (requires { object->SetAlpha(object->Alpha()); }) {
    return Float([object] { return object->Alpha(); },
                 Guard(target, [object](float alpha) { object->SetAlpha(alpha); }), to, seconds);
  } else {
    return Float([object] { return object->GetColor().a; },
                 Guard(target, [object](float alpha) { object->SetColor(object->GetColor().WithAlpha(alpha)); }), to,
                 seconds);
  }
}

template <class Target>
Tween FillAmount(const Target& target, float to, float seconds) {
  using T = std::remove_reference_t<decltype(*target)>;
  return Property(target, &T::FillAmount, &T::SetFillAmount, to, seconds);
}

// By target: the node for tweens of a transform or rectangle, the component for a fade or tint. Each gives the number
// of tweens it met.
int Kill(const Lifetime& target, bool complete = false);
int Complete(const Lifetime& target);
int Pause(const Lifetime& target);
int Play(const Lifetime& target);
bool IsTweening(const Lifetime& target);
int KillById(std::string_view id, bool complete = false);
// Tweens started by the callbacks of those that complete live on.
int KillAll(bool complete = false);
int ActiveCount();

}  // namespace Tweens
}  // namespace velmora

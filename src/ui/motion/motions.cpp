/*
 * Animates nodes, rects and scroll views as routines. A To motion reads its start value and awaits
 * Drive, which keeps the clock and calls back to write each step; a From motion writes its start
 * value and then runs the matching To motion back to the old one. The callbacks hold references to
 * the locals of the awaiting routine, which must therefore stay suspended until Drive ends. Loop
 * and Wave need no routine, as they work out their value from the game's time.
 */
#include "ui/motion/motions.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/controls/scroll_view.h"
#include "engine/timing/time.h"

namespace velmora::Framework::Motion::Motions {
namespace {

Quat Blend(Quat from, Quat to, float t) {
  // A quaternion and its negative are the same rotation; flipping one takes the shorter way round.
  // Progress is clamped, so an ease that overshoots does not carry a rotation past its ends.
  if (glm::dot(from, to) < 0) to = -to;
  return glm::normalize(from * (1 - Clamp01(t)) + to * Clamp01(t));
}

}  // namespace

Routine Drive(std::function<bool()> alive, float duration, Easer ease, bool unscaled, std::function<void(float)> blend,
              std::function<void()> finish) {
  // With a duration of 0.1 and frames of 0.04, the ease gets 0.4, 0.8 and 1, and `finish` follows
  // a frame later. A duration of zero or less goes straight to `finish`.
  for (float elapsed = 0; elapsed < duration;) {
    // Checked again after each wait, since the target may go while the routine is suspended. An
    // empty ease ends the motion without `finish`.
    if (!alive() || !ease) co_return;
    elapsed = MoveTowards(elapsed, duration, unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    blend(ease(elapsed / duration));
    co_await NextFrame();
  }
  if (alive()) finish();
}

Routine MoveTo(Ref<Node> node, Vec3 target, float duration, Easer ease, bool unscaled) {
  if (!node) co_return;
  const Vec3 start = node->LocalPosition();
  // Unclamped, so that Back and Elastic can carry the node past its target before it settles.
  co_await Drive(
      node, duration, ease, unscaled, [&](float e) { node->SetLocalPosition(LerpUnclamped(start, target, e)); },
      [&] { node->SetLocalPosition(target); });
}

Routine ScaleTo(Ref<Node> node, Vec3 target, float duration, Easer ease) {
  if (!node) co_return;
  const Vec3 start = node->LocalScale();
  co_await Drive(
      node, duration, ease, false, [&](float e) { node->SetLocalScale(LerpUnclamped(start, target, e)); },
      [&] { node->SetLocalScale(target); });
}

Routine RotateTo(Ref<Node> node, Quat target, float duration, Easer ease) {
  if (!node) co_return;
  const Quat start = node->LocalRotation();
  co_await Drive(
      node, duration, ease, false, [&](float e) { node->SetLocalRotation(Blend(start, target, e)); },
      [&] { node->SetLocalRotation(target); });
}

Routine CurveTo(Ref<Node> node, Vec3 control, Vec3 target, float duration, Easer ease) {
  if (!node) co_return;
  const Vec3 start = node->LocalPosition();
  const auto blend = [&](float e) {
    // A quadratic Bezier curve, which is drawn towards `control` without passing through it: from
    // (0, 0) by (10, 20) to (20, 0), it is at (10, 10) halfway.
    node->SetLocalPosition((1 - e) * (1 - e) * start + 2 * (1 - e) * e * control + e * e * target);
  };
  co_await Drive(node, duration, ease, false, blend, [&] { node->SetLocalPosition(target); });
}

// A plain function rather than a coroutine, so the jump happens in the call itself. The node must
// exist, as it is read before MoveTo can check it. The same holds for the other From motions.
Routine MoveFrom(Ref<Node> node, Vec3 start, float duration, Easer ease) {
  const Vec3 end = node->LocalPosition();
  node->SetLocalPosition(start);
  return MoveTo(node, end, duration, std::move(ease));
}

Routine ScaleFrom(Ref<Node> node, Vec3 start, float duration, Easer ease) {
  const Vec3 end = node->LocalScale();
  node->SetLocalScale(start);
  return ScaleTo(node, end, duration, std::move(ease));
}

Routine RotateFrom(Ref<Node> node, Quat start, float duration, Easer ease) {
  const Quat end = node->LocalRotation();
  node->SetLocalRotation(start);
  return RotateTo(node, end, duration, std::move(ease));
}

Routine CurveFrom(Ref<Node> node, Vec3 control, Vec3 start, float duration, Easer ease) {
  const Vec3 end = node->LocalPosition();
  node->SetLocalPosition(start);
  return CurveTo(node, control, end, duration, std::move(ease));
}

Routine MoveToTransform(Ref<Node> node, Ref<Node> target, float duration, Easer ease) {
  if (!node) co_return;
  const Vec3 start = node->Position();
  // Both nodes must live on; if the target goes, the node stays where it had got to.
  co_await Drive([&] { return node && target; }, duration, ease, false,
                 [&](float e) { node->SetPosition(Lerp(start, target->Position(), e)); },
                 [&] { node->SetPosition(target->Position()); });
}

Routine MoveToTransform(Ref<Node> node, Vec3 position, float duration, Easer ease) {
  if (!node) co_return;
  const Vec3 start = node->Position();
  co_await Drive(
      node, duration, ease, false, [&](float e) { node->SetPosition(Lerp(start, position, e)); },
      [&] { node->SetPosition(position); });
}

Routine MoveToRect(Ref<RectTransform> rect, Vec2 target, float duration, Easer ease, bool unscaled) {
  if (!rect) co_return;
  const Vec2 start = rect->AnchoredPosition();
  co_await Drive(
      rect, duration, ease, unscaled, [&](float e) { rect->SetAnchoredPosition(LerpUnclamped(start, target, e)); },
      [&] { rect->SetAnchoredPosition(target); });
}

Routine MoveTo(Ref<ScrollView> scroll, float target, float duration, Easer ease, bool unscaled, bool horizontal) {
  if (!scroll) co_return;
  // Only the chosen axis is read and written, which leaves the other free to scroll.
  const float start = scroll->NormalizedPosition()[horizontal ? 0 : 1];
  const auto set = [&](float position) {
    horizontal ? scroll->SetHorizontalNormalizedPosition(position) : scroll->SetVerticalNormalizedPosition(position);
  };
  co_await Drive(
      scroll, duration, ease, unscaled, [&](float e) { set(LerpUnclamped(start, target, e)); }, [&] { set(target); });
}

Routine Shake(Ref<Node> node, Vec3 amount, float duration) {
  if (!node) co_return;
  const Vec3 start = node->LocalPosition();
  const auto jolt = [&](float) {
    Vec3 offset;
    for (int axis = 0; axis < 3; ++axis) offset[axis] = Random::Range(-amount[axis], amount[axis]);
    // Offsets are taken from the start, not from the last jolt, so the node cannot wander off. A
    // second Shake begun during this one would take a jolted position as its start and return
    // there.
    node->SetLocalPosition(start + offset);
  };
  co_await Drive(node, duration, Ease::Linear, true, jolt, [&] { node->SetLocalPosition(start); });
}

Routine ShiftTo(float from, float target, float duration, Easer ease, Action<float> onValue) {
  // There is no target that could go, so this runs until its time is up.
  co_await Drive([] { return true; }, duration, ease, true, [&](float e) { onValue(LerpUnclamped(from, target, e)); },
                 [&] { onValue(target); });
}

Routine Wait(float duration) {
  // The predicate is there because an empty one would end the wait at once; as it is never true,
  // only the time counts.
  return WaitTimeUntil([] { return false; }, duration);
}

Routine WaitUnscaledTime(float duration) { return ShiftTo(0, 1, duration, Ease::Linear); }

// Infinity less any frame time is still infinity, so only the predicate ends this.
Routine WaitUntil(std::function<bool()> predicate) { return WaitTimeUntil(std::move(predicate), kInfinity); }

Routine WaitTimeUntil(std::function<bool()> predicate, float duration) {
  // Tested before the first NextFrame, so a condition that already holds costs no frame.
  while (duration > 0 && predicate && !predicate()) {
    duration -= Time::DeltaTime();
    co_await NextFrame();
  }
}

float Loop(float duration, float from, float to, float offsetPercent) {
  const float range = std::abs(to - from);
  // Equal ends would make the division by the range below fail.
  if (range == 0) return from;
  const float travelled = (Time::Now() + duration * offsetPercent) * range / duration;
  // The remainder of whole runs. From 10 to 20 in 2 seconds, time 5 has travelled 25, which leaves
  // 5 and gives 15; an offset of 0.25 adds half a second and gives 17.5. The duration must not be
  // zero.
  const float along = travelled - range * std::floor(travelled / range);
  return to > from ? from + along : from - along;
}

Vec3 Loop(float duration, Vec3 from, Vec3 to, float offsetPercent) {
  // One shared progress for the three axes, so that they jump back together.
  return Lerp(from, to, Loop(duration, 0.f, 1.f, offsetPercent));
}
Quat Loop(float duration, Quat from, Quat to, float offsetPercent) {
  return Blend(from, to, Loop(duration, 0.f, 1.f, offsetPercent));
}

float Wave(float duration, float from, float to, float offsetPercent) {
  // The swing starts in the middle: from 10 to 20 in 2 seconds, it is 15 at time 0, 20 at 0.5 and
  // 10 at 1.5.
  const float half = (to - from) / 2;
  return from + half +
         half * std::sin(2 * std::numbers::pi_v<float> * (duration * offsetPercent + Time::Now()) / duration);
}

Vec3 Wave(float duration, Vec3 from, Vec3 to, float offsetPercent) {
  return Lerp(from, to, Wave(duration, 0.f, 1.f, offsetPercent));
}
Quat Wave(float duration, Quat from, Quat to, float offsetPercent) {
  return Blend(from, to, Wave(duration, 0.f, 1.f, offsetPercent));
}

}  // namespace velmora::Framework::Motion::Motions

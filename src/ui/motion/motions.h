#pragma once

#include <array>
#include <functional>
#include <ranges>

#include "engine/core/random.h"
#include "engine/routines/routine.h"
#include "engine/scene/rect_transform.h"
#include "ui/motion/easer.h"

namespace velmora {
class ScrollView;
}

// Routines that drive one property, a step a frame, from the value they find when they start. The exact end value is
// written a frame after the last eased one. A motion whose target has gone just ends.
namespace velmora::Framework::Motion::Motions {

// What they all stand on: `blend` is given the eased progress each frame, and `finish` runs last.
Routine Drive(std::function<bool()> alive, float duration, Easer ease, bool unscaled, std::function<void(float)> blend,
              std::function<void()> finish);

template <class Target>
Routine Drive(Ref<Target> target, float duration, Easer ease, bool unscaled, std::function<void(float)> blend,
              std::function<void()> finish) {
  return Drive([target] { return static_cast<bool>(target); }, duration, std::move(ease), unscaled, std::move(blend),
               std::move(finish));
}

// In the parent's space.
Routine MoveTo(Ref<Node> node, Vec3 target, float duration, Easer ease = Ease::Linear, bool unscaled = false);
Routine ScaleTo(Ref<Node> node, Vec3 target, float duration, Easer ease = Ease::Linear);
Routine RotateTo(Ref<Node> node, Quat target, float duration, Easer ease = Ease::Linear);
Routine CurveTo(Ref<Node> node, Vec3 control, Vec3 target, float duration, Easer ease = Ease::Linear);
// These jump to the given value at the call, and then return to where the node was.
Routine MoveFrom(Ref<Node> node, Vec3 start, float duration, Easer ease = Ease::Linear);
Routine ScaleFrom(Ref<Node> node, Vec3 start, float duration, Easer ease = Ease::Linear);
Routine RotateFrom(Ref<Node> node, Quat start, float duration, Easer ease = Ease::Linear);
Routine CurveFrom(Ref<Node> node, Vec3 control, Vec3 start, float duration, Easer ease = Ease::Linear);

// In the world. The first follows its target as it moves.
Routine MoveToTransform(Ref<Node> node, Ref<Node> target, float duration, Easer ease = Ease::Linear);
Routine MoveToTransform(Ref<Node> node, Vec3 position, float duration, Easer ease = Ease::Linear);

Routine MoveToRect(Ref<RectTransform> rect, Vec2 target, float duration, Easer ease = Ease::Linear,
                   bool unscaled = false);
Routine MoveTo(Ref<ScrollView> scroll, float target, float duration, Easer ease = Ease::Linear, bool unscaled = false,
               bool horizontal = true);
// These two run in unscaled time.
Routine Shake(Ref<Node> node, Vec3 amount, float duration);
inline Routine Shake(Ref<Node> node, float amount, float duration) { return Shake(node, Vec3(amount), duration); }
Routine ShiftTo(float from, float target, float duration, Easer ease, Action<float> onValue = {});

// Of an Image or a SpriteRenderer.
template <class Tinted>
Routine ColorTo(Ref<Tinted> tinted, Color target, float duration, Easer ease = Ease::Linear, bool unscaled = false) {
  if (!tinted) co_return;
  const Color start = tinted->GetColor();
  co_await Drive(
      tinted, duration, ease, unscaled, [&](float e) { tinted->SetColor(Lerp(start, target, e)); },
      [&] { tinted->SetColor(target); });
}

template <class Tinted>
Routine ColorFrom(Ref<Tinted> tinted, Color from, float duration, Easer ease = Ease::Linear, bool unscaled = false) {
  if (!tinted) co_return;
  const Color end = tinted->GetColor();
  co_await Drive(
      tinted, duration, ease, unscaled, [&](float e) { tinted->SetColor(Lerp(from, end, e)); },
      [&] { tinted->SetColor(end); });
}

// Of any body with Velocity(), SetVelocity() and SetAngularVelocity().
template <class Body>
Routine VelocityTo(Ref<Body> body, Vec2 target, float duration, Easer ease) {
  if (!body) co_return;
  const Vec2 start = body->Velocity();
  co_await Drive(
      body, duration, ease, false, [&](float e) { body->SetVelocity(Lerp(start, target, e)); },
      [&] { body->SetVelocity(target); });
}

template <class Body>
Routine SpinTo(Ref<Body> body, float startSpeed, float endSpeed, float duration, Easer ease) {
  if (!body) co_return;
  body->SetAngularVelocity(startSpeed);
  co_await Drive(
      body, duration, ease, false, [&](float e) { body->SetAngularVelocity(LerpUnclamped(startSpeed, endSpeed, e)); },
      [&] { body->SetAngularVelocity(endSpeed); });
}

// A wait that is already over ends without losing a frame.
Routine Wait(float duration);
Routine WaitUnscaledTime(float duration);
Routine WaitUntil(std::function<bool()> predicate);
Routine WaitTimeUntil(std::function<bool()> predicate, float duration);

// Values of the game's time: a Loop runs from one end to the other and jumps back, a Wave swings between them.
float Loop(float duration, float from, float to, float offsetPercent = 0);
Vec3 Loop(float duration, Vec3 from, Vec3 to, float offsetPercent = 0);
Quat Loop(float duration, Quat from, Quat to, float offsetPercent = 0);
float Wave(float duration, float from, float to, float offsetPercent = 0);
Vec3 Wave(float duration, Vec3 from, Vec3 to, float offsetPercent = 0);
Quat Wave(float duration, Quat from, Quat to, float offsetPercent = 0);

inline bool Chance(float chance) { return Random::Value() < chance; }

// The default value when there is nothing to pick from.
template <class Items>
std::ranges::range_value_t<Items> PickOne(const Items& items) {
  if (std::empty(items)) return {};
  return items[Random::Range(0, static_cast<int>(std::size(items)))];
}

template <class T, class... More>
T Choose(T first, More... more) {
  return PickOne(std::array<T, 1 + sizeof...(More)>{first, more...});
}

}  // namespace velmora::Framework::Motion::Motions

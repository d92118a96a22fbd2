/*
 * Works out eased progress and the values of keyed curves. Each ease is a shape written once, in
 * its In form, and a side; Evaluate gets the Out and InOut forms by mirroring that one formula. A
 * Curve keeps its keys sorted by time, and its Evaluate relies on that order to find the two keys
 * around a moment.
 */
#include "engine/tweens/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/data/enum_names.h"

namespace velmora {

ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
           OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc,
           InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce);

namespace {

// In the order of Ease, where each comes as In, Out and InOut.
enum class Shape { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Side { In, Out, Both };

// A ball dropped from rest, which rebounds three times, each time to a quarter of the height before.
float Fall(float t) {
  constexpr float kFallsInAll = 2.75f;
  float time = t * kFallsInAll;
  float halfArc = 1;
  // Each pass moves the zero of time to the middle of the next arc, which is half as long. At t
  // 0.5, time is 1.375, then -0.125 with halfArc 0.5, giving 1 - 0.25 + 0.015625 = 0.765625. The
  // second condition stops at the third rebound even if rounding carries time past its end.
  while (time > halfArc && halfArc > 0.125f) {
    time -= halfArc * 1.5f;
    halfArc /= 2;
  }
  return 1 - halfArc * halfArc + time * time;
}

float EaseIn(Shape shape, float t, float overshoot) {
  constexpr float kElasticPeriod = 0.3f;
  switch (shape) {
    case Shape::Sine: return 1 - std::cos(t * kPi / 2);
    case Shape::Quad: return t * t;
    case Shape::Cubic: return t * t * t;
    case Shape::Quart: return t * t * t * t;
    case Shape::Quint: return t * t * t * t * t;
    // At t 0 this is 1/1024 rather than 0, one reason why Evaluate answers both ends itself.
    case Shape::Expo: return std::exp2(10 * (t - 1));
    case Shape::Circ: return 1 - std::sqrt(1 - t * t);
    case Shape::Elastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / kElasticPeriod);
    // Below zero until t reaches overshoot / (overshoot + 1), about 0.63 by default.
    case Shape::Back: return t * t * ((overshoot + 1) * t - overshoot);
    case Shape::Bounce: return 1 - Fall(1 - t);
  }
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
  if (t <= 0 || t >= 1 || ease <= Ease::Linear) return Clamp01(t);
  // OutCubic is 7 places after InSine: 7 / 3 is 2, Cubic, and 7 % 3 is 1, Out. A new ease must
  // therefore come in a group of three, with its Shape at the matching place.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto shape = static_cast<Shape>(index / 3);
  const auto side = static_cast<Side>(index % 3);
  if (side == Side::In) return EaseIn(shape, t, overshoot);
  if (side == Side::Out) return 1 - EaseIn(shape, 1 - t, overshoot);
  return t < 0.5f ? EaseIn(shape, 2 * t, overshoot) / 2 : 1 - EaseIn(shape, 2 - 2 * t, overshoot) / 2;
}

std::optional<Ease> ParseEase(std::string_view name) {
  // Turns down text that starts with a digit or a sign before TryParseEnum sees it.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return std::nullopt;
  return TryParseEnum<Ease>(name, true);
}

Curve::Curve(std::initializer_list<Key> keys) {
  for (const Key& key : keys) AddKey(key);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  // Two keys at the same time would otherwise divide by zero.
  const float slope = endTime == startTime ? 0 : (endValue - startValue) / (endTime - startTime);
  return {{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  // The slopes stay 0, so the curve is level at both keys.
  return {{startTime, startValue}, {endTime, endValue}};
}

// A key goes after those with the same time, so keys may come in any order, and two at one time
// make a jump: Evaluate gives the later one's value at that very moment.
void Curve::AddKey(Key key) { _keys.insert(std::ranges::upper_bound(_keys, key.time, {}, &Key::time), key); }

float Curve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
  if (next == _keys.begin()) return next->value;
  const Key& last = *std::prev(next);
  if (next == _keys.end()) return last.value;

  // Never zero, as next is strictly later than time and last is not.
  const float span = next->time - last.time;
  const float t = (time - last.time) / span;
  // The bend vanishes at t 0 and 1, so the curve still passes through its keys. Slopes of 1 over a
  // span of 1 give 0.1875 * 0.5 = 0.09375 at t 0.25.
  const float bend = span * t * (1 - t) * (last.outSlope * (1 - t) - next->inSlope * t);
  return SmoothStep(last.value, next->value, t) + bend;
}

}  // namespace velmora

/*
 * Turns a progress from 0 to 1 into an eased one, by name or by EaseType. Quad, Cube, Back and
 * Expo spell out only their In curve; Mirror derives Out from it and Join puts the two together.
 * Elastic starts from Out instead, and Sine has a formula for each form.
 */
#include "ui/motion/easer.h"

#include <cmath>
#include <numbers>

namespace velmora::Framework::Motion::Ease {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Runs the curve backwards from its end: QuadOut(0.25) is 1 - 0.75 * 0.75 = 0.4375.
float Mirror(Function ease, float t) { return 1 - ease(1 - t); }
// Each half is played at double speed and half height: QuadInOut(0.25) is QuadIn(0.5) / 2 = 0.125.
float Join(Function in, Function out, float t) { return t <= 0.5f ? in(2 * t) * 0.5f : out(2 * t - 1) * 0.5f + 0.5f; }

}  // namespace

float Linear(float t) { return t; }

float QuadIn(float t) { return t * t; }
float QuadOut(float t) { return Mirror(QuadIn, t); }
float QuadInOut(float t) { return Join(QuadIn, QuadOut, t); }

float CubeIn(float t) { return t * t * t; }
float CubeOut(float t) { return Mirror(CubeIn, t); }
float CubeInOut(float t) { return Join(CubeIn, CubeOut, t); }

// Dips below zero first, to about -0.088 at 0.5. The factors differ by one, so that it ends at 1.
float BackIn(float t) { return t * t * (2.70158f * t - 1.70158f); }
float BackOut(float t) { return Mirror(BackIn, t); }
float BackInOut(float t) { return Join(BackIn, BackOut, t); }

float ExpoIn(float t) { return std::exp2(10 * (t - 1)); }
float ExpoOut(float t) { return Mirror(ExpoIn, t); }
float ExpoInOut(float t) { return Join(ExpoIn, ExpoOut, t); }

float SineIn(float t) { return 1 - std::cos(t * (kPi / 2)); }
float SineOut(float t) { return std::sin(t * (kPi / 2)); }
float SineInOut(float t) { return 0.5f - std::cos(t * kPi) * 0.5f; }

float ElasticIn(float t) { return Mirror(ElasticOut, t); }
float ElasticOut(float t) {
  constexpr float kPeriod = 0.3f, kPhase = 0.075f;
  // The phase is a quarter period, so the sine is -1 at the start and the result 0; later swings
  // pass 1 and shrink.
  return std::exp2(-10 * t) * std::sin((t - kPhase) * (2 * kPi) / kPeriod) + 1;
}
float ElasticInOut(float t) { return Join(ElasticIn, ElasticOut, t); }

float Snap(float t) { return t < 1 ? 0 : 1; }

Function FromType(EaseType type) {
  // Indexed by EaseType, so the order must match the enum.
  static constexpr Function kByType[] = {Linear,  QuadIn,    QuadOut,   QuadInOut,  CubeIn,       CubeOut,   CubeInOut,
                                         BackIn,  BackOut,   BackInOut, ExpoIn,     ExpoOut,      ExpoInOut, SineIn,
                                         SineOut, SineInOut, ElasticIn, ElasticOut, ElasticInOut, Snap};
  const auto index = static_cast<size_t>(type);
  return index < std::size(kByType) ? kByType[index] : Linear;
}

}  // namespace velmora::Framework::Motion::Ease

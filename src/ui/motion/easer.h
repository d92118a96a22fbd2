#pragma once

#include <functional>

namespace velmora::Framework::Motion {

// clang-format off
enum class EaseType {
  Linear,
  QuadIn, QuadOut, QuadInOut,
  CubeIn, CubeOut, CubeInOut,
  BackIn, BackOut, BackInOut,
  ExpoIn, ExpoOut, ExpoInOut,
  SineIn, SineOut, SineInOut,
  ElasticIn, ElasticOut, ElasticInOut,
  Snap,
};
// clang-format on

// Unlike the tweens' eases, these have no special case at their ends: ExpoOut stops just short of one.
namespace Ease {

float Linear(float t);
float QuadIn(float t), QuadOut(float t), QuadInOut(float t);
float CubeIn(float t), CubeOut(float t), CubeInOut(float t);
float BackIn(float t), BackOut(float t), BackInOut(float t);
float ExpoIn(float t), ExpoOut(float t), ExpoInOut(float t);
float SineIn(float t), SineOut(float t), SineInOut(float t);
float ElasticIn(float t), ElasticOut(float t), ElasticInOut(float t);
float Snap(float t);

using Function = float (*)(float);
// Linear for a type that is not listed.
Function FromType(EaseType type);

}  // namespace Ease

// Any function of the progress, or an EaseType.
struct Easer : std::function<float(float)> {
  using function::function;
  Easer(EaseType type) : function(Ease::FromType(type)) {}
};

}  // namespace velmora::Framework::Motion

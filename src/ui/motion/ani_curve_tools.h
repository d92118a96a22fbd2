#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/tweens/curve_field.h"

namespace velmora {

// Lets a layout carry the curves and durations of its window's tweens, by number.
template <class Duration>
class CurveTuning : public Component {
 public:
  FIELDS(CurveTuning, animationCurves, aniTime);

  // Null, and one second, beyond the end of their lists.
  const Curve* GetAnimationCurve(size_t index) const {
    return index < animationCurves.size() ? &animationCurves[index] : nullptr;
  }
  float GetAniTime(size_t index) const { return index < aniTime.size() ? aniTime[index] : 1; }

  std::vector<Curve> animationCurves;
  std::vector<Duration> aniTime;
};

class AniCurveTools : public CurveTuning<int> {};
class NewAniCurveTools : public CurveTuning<float> {};

}  // namespace velmora

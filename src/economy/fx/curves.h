#pragma once

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"

namespace velmora {

// The point of a quadratic curve; `t` is clamped.
inline Vec2 CurvePoint(float t, Vec2 start, Vec2 control, Vec2 end) {
  t = Clamp01(t);
  return glm::mix(glm::mix(start, control, t), glm::mix(control, end, t), t);
}

// A control point that bends a flight sideways by up to `sway` of its width.
inline Vec2 RandomControlPoint(Vec2 start, Vec2 end, float sway) {
  constexpr float kLowest = 0.2f, kHighest = 0.9f;
  const float across = Random::Range(-sway, sway);
  const float along = Random::Range(kLowest, kHighest);
  return start + (end - start) * Vec2(across, along);
}

inline constexpr float kNarrowSway = 0.4f;
inline constexpr float kWideSway = 0.6f;

inline void MoveKeepingDepth(Node& node, Vec2 position) { node.SetPosition(ToVec3(position, node.Position().z)); }

}  // namespace velmora

#pragma once

#include <functional>
#include <limits>

#include "engine/routines/routine.h"
#include "engine/scene/node.h"

namespace velmora {

namespace Constants {
// A squared length above this has a direction.
inline constexpr float DOUBLE_EPSILON = std::numeric_limits<float>::denorm_min();
}  // namespace Constants

// Maps time from 0 to 1 to the eased progress.
using Easer = std::function<float(float)>;

namespace TransformUtil {

// Look along a direction, the first only in the horizontal plane. False, and no rotation, when there is no direction.
bool ToRotationH(Vec3 dir, Quat& rotation);
bool ToRotation(Vec3 dir, Vec3 up, Quat& rotation);
// The share of a rotation that is about the vertical axis, in degrees.
float GetAngleH(Quat rotation);
// Gives `dst` the parent and the pose of `src`.
void CopyTransform(Node* src, Node* dst);
// Moves the node evenly from where one node is to where another is, while either may move.
Routine Easing(Ref<Node> node, Ref<Node> startPos, Ref<Node> endPos, float duration);

}  // namespace TransformUtil

namespace CommonUtils {
// Snaps the turn about the vertical axis to the nearest quarter.
void AmendBuildingRotation(Node* node);
}  // namespace CommonUtils

}  // namespace velmora

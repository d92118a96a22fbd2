/*
 * Turns directions into rotations, copies and eases poses, and snaps buildings to quarter turns.
 */
#include "framework/scene/transform_util.h"

#include "engine/timing/time.h"

namespace velmora {
namespace TransformUtil {

bool ToRotationH(Vec3 dir, Quat& rotation) { return ToRotation(WithY(dir, 0), {0, 1, 0}, rotation); }

bool ToRotation(Vec3 dir, Vec3 up, Quat& rotation) {
  const bool defined = SqrLength(dir) > Constants::DOUBLE_EPSILON && SqrLength(up) > Constants::DOUBLE_EPSILON;
  rotation = defined ? LookRotation(dir, up) : kNoRotation;
  return defined;
}

// The angle times the y of the unit axis: 90 degrees about the vertical gives 90, about x gives 0.
float GetAngleH(Quat rotation) { return glm::angle(rotation) * kRadToDeg * glm::axis(rotation).y; }

void CopyTransform(Node* src, Node* dst) {
  // The parent comes first, because the local values that follow are relative to it.
  dst->SetParent(src->Parent());
  dst->SetLocalPosition(src->LocalPosition());
  dst->SetLocalRotation(src->LocalRotation());
  dst->SetLocalScale(src->LocalScale());
}

Routine Easing(Ref<Node> node, Ref<Node> startPos, Ref<Node> endPos, float duration) {
  for (float time = Time::DeltaTime(); time < duration; time += Time::DeltaTime()) {
    node->SetPosition(Lerp(startPos->Position(), endPos->Position(), time / duration));
    co_await NextFrame();
  }
  // Lands exactly on the end, which the loop stops short of; a duration of 0 comes straight here.
  node->SetPosition(endPos->Position());
}

}  // namespace TransformUtil

void CommonUtils::AmendBuildingRotation(Node* node) {
  constexpr float kQuarter = 90;

  const Vec3 angles = node->LocalEulerAngles();
  // Exact halves go down: 45 gives 0 quarters, while 46 gives 1, and so 90 degrees.
  const float quarters = std::ceil((angles.y - kQuarter / 2) / kQuarter);
  node->SetLocalEulerAngles(WithY(angles, quarters * kQuarter));
}

}  // namespace velmora

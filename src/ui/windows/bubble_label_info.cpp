/*
 * Works out where a label and its arm go for an element inside an area. The element's position, in
 * the area's own coordinates, picks a quadrant, and the quadrant's corner and inward direction
 * give all the rest.
 */
#include "ui/windows/bubble_label_info.h"

#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

// A point on an axis counts as bottom right.
BubbleArea AreaOf(Vec3 point) {
  if (point.y > 0 && point.x != 0) return point.x < 0 ? BubbleArea::LeftTop : BubbleArea::RightTop;
  return point.y < 0 && point.x < 0 ? BubbleArea::LeftBottom : BubbleArea::RightBottom;
}

}  // namespace

BubbleLabelInfo::BubbleLabelInfo(const RectTransform& ui, const RectTransform& rootArea) {
  const Vec3 point = rootArea.OwnNode().InverseTransformPoint(ui.OwnNode().Position());
  Area = AreaOf(point);
  const bool left = Area == BubbleArea::LeftTop || Area == BubbleArea::LeftBottom;
  const bool top = Area == BubbleArea::LeftTop || Area == BubbleArea::RightTop;
  const Vec2 inward(left ? 1 : -1, top ? -1 : 1);
  const Vec2 half = rootArea.Size() / 2.0f;

  CornerPos = ToVec3(-inward * half);
  DragOrgPos = ToVec3(inward * L);
  Angle45 = -inward.x * (top ? 45 : 135);

  const float distance = Distance(CornerPos, point);
  const Vec2 fromEdges = half - glm::abs(Vec2(point));
  // The arm runs from the corner through the element, L long. With half (500, 600) and the element
  // at (-200, 200), fromEdges is (300, 400) and the distance 500, so LabelPos is (120, -160).
  LabelPos = distance > 0 ? ToVec3(inward * fromEdges * (L / distance)) : Vec3(0);

  // Measured from straight down; the clamp keeps rounding from taking acos out of its range. The
  // example above gives about 37 degrees, and its mirror on the right 323.
  const float fromBelow = std::acos(Clamp(-Normalized(point - CornerPos).y, -1, 1)) * kRadToDeg;
  Angle = left ? fromBelow : 360 - fromBelow;
}

}  // namespace velmora

/*
 * Places rectangles in two ways: SetMargin computes a local position, while
 * SetAnchorWithMarginAndSize pins the rectangle to the named edges through AttachToEdge, one axis
 * at a time. Both turn an AnchorType into a point of the parent, from (0, 0) at the lower left to
 * (1, 1) at the upper right. The functions keep no state between calls.
 */
#include "framework/screens/rect_transform_extension.h"

#include <optional>

namespace velmora::RectTransformExtension {
namespace {

constexpr Vec2 kMiddle(0.5f);

std::optional<Vec2> AnchorPoint(AnchorType type) {
  switch (type) {
    case AnchorType::BOTTOM: return Vec2(0.5f, 0);
    case AnchorType::RIGHT_TOP: return Vec2(1, 1);
    case AnchorType::LEFT: return Vec2(0, 0.5f);
    case AnchorType::LEFT_TOP: return Vec2(0, 1);
    case AnchorType::MIDDLE: return kMiddle;
    case AnchorType::RIGHT_BOTTOM: return Vec2(1, 0);
    case AnchorType::RIGHT: return Vec2(1, 0.5f);
    case AnchorType::LEFT_BOTTOM: return Vec2(0, 0);
    case AnchorType::TOP: return Vec2(0.5f, 1);
  }
  // Reached for a value outside the enum. SetRectTransformAnchor then does nothing, and the margin
  // functions fall back to the middle.
  return std::nullopt;
}

// `edge` is 0 for the lower end of the axis and 1 for the upper.
void AttachToEdge(RectTransform& rect, int axis, float edge, float inset, float size) {
  const auto with = [axis](Vec2 vector, float value) {
    vector[axis] = value;
    return vector;
  };
  const float pivot = rect.Pivot()[axis];
  rect.SetAnchors(with(rect.AnchorMin(), edge), with(rect.AnchorMax(), edge));
  // With both anchors at one point of the axis, the size delta is the size itself.
  rect.SetSizeDelta(with(rect.SizeDelta(), size));
  // This places the pivot, not the edge: with size 100, pivot 0.5 and inset 10 it goes to 60 from
  // the lower edge, or to -60 from the upper.
  rect.SetAnchoredPosition(
      with(rect.AnchoredPosition(), edge == 0 ? inset + size * pivot : -inset - size * (1 - pivot)));
}

}  // namespace

void CopyPositionFrom(RectTransform* to, RectTransform* from) {
  to->SetPivot(from->Pivot());
  to->SetAnchors(from->AnchorMin(), from->AnchorMax());
  to->SetSizeDelta(from->SizeDelta());
  to->SetAnchoredPosition3D(from->AnchoredPosition3D());
}

void SetRectTransformAnchor(RectTransform* rect, AnchorType anchorType) {
  if (const auto point = AnchorPoint(anchorType)) rect->SetAnchors(*point, *point);
}

void MoveOrigin(RectTransform* rect) {
  rect->SetAnchors(kMiddle, kMiddle);
  rect->OwnNode().SetLocalPosition(Vec3(0));
  rect->OwnNode().SetLocalScale(Vec3(1, 1, 0));
  rect->SetPivot(kMiddle);
}

void SetFullRect(RectTransform* rect) {
  rect->SetPivot(kMiddle);
  rect->Stretch();
  SetLocalPositionZ(rect->GetNode(), 0);
  rect->OwnNode().SetLocalScale(1);
}

void SetLocalPositionZ(Node* node, float z) { node->SetLocalPosition(WithZ(node->LocalPosition(), z)); }

void SetMargin(RectTransform* rect, AnchorType type, Vec2 margin) {
  const Ref<Node> parent = rect->OwnNode().Parent();
  if (!parent) return;
  const Vec2 parentSize = parent->RectOrNull() ? parent->RectOrNull()->Size() : Vec2(0);
  // Maps 0, 0.5 and 1 to -1, 0 and 1, so LEFT gives (-1, 0) and its vertical margin has no effect.
  const Vec2 side = (AnchorPoint(type).value_or(kMiddle) - kMiddle) * 2.f;
  // In a parent 200 wide, a rectangle 50 wide with a right margin of 10 goes to x = 150 / 2 - 10 =
  // 65.
  rect->OwnNode().SetLocalPosition(side * ((parentSize - rect->Size()) / 2.f - margin));
}

void SetAnchorWithMarginAndSize(RectTransform* rect, AnchorType type, Vec2 margin, Vec2 size) {
  const Vec2 point = AnchorPoint(type).value_or(kMiddle);
  for (int axis = 0; axis < Vec2::length(); ++axis) {
    if (point[axis] != kMiddle[axis]) AttachToEdge(*rect, axis, point[axis], margin[axis], size[axis]);
  }
}

void SetAnchorWithMargin(RectTransform* rect, AnchorType type, Vec2 margin) {
  SetAnchorWithMarginAndSize(rect, type, margin, rect->Size());
}

void ReSetSize(RectTransform* rect, Vec2 size) { rect->SetSize(size); }

}  // namespace velmora::RectTransformExtension

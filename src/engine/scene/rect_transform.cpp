/*
 * Turns anchors, pivot, anchored position and size delta into a node's local position and a cached
 * size. The setters store their inputs and end in Place, which reads the parent's rectangle,
 * writes both results, and places child rectangles again when the size or pivot changed.
 * FollowLocalPosition goes the other way, from the local position back to the anchored one.
 */
#include "engine/scene/rect_transform.h"

namespace velmora {

void RectTransform::DescribeFields(FieldBuilder<RectTransform> fields) {
  fields.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
  fields.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
  fields.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
  fields.Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
  fields.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
  // Both offsets are computed from the pivot, anchored position and size delta, which are fields
  // of their own above.
  fields.Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin, kNotCopied);
  fields.Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax, kNotCopied);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  _anchorMin = min;
  _anchorMax = max;
  Place();
}

// A new pivot shifts LocalRect even at the same size, so Place is told to go on to the children.
void RectTransform::SetPivot(Vec2 pivot) { Place(std::exchange(_pivot, pivot) != pivot); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
  _anchoredPosition = position;
  Place();
}

void RectTransform::SetAnchoredPosition3D(Vec3 position) {
  // Place carries the node's z over unchanged, so z has to be set on the node itself.
  OwnNode().SetLocalPosition(WithZ(OwnNode().LocalPosition(), position.z));
  SetAnchoredPosition(position);
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  _sizeDelta = sizeDelta;
  Place();
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  _sizeDelta = max - min;
  // With a pivot of 0.5, offsets 10 and 110 give a size delta of 100 and a position of 60, from
  // which OffsetMin gets 10 back.
  _anchoredPosition = min + _sizeDelta * _pivot;
  Place();
}

void RectTransform::Stretch() {
  _anchorMin = Vec2(0);
  _anchorMax = Vec2(1);
  SetOffsets(Vec2(0), Vec2(0));
}

// In a parent 400 wide with anchors at 0 and 1, a width of 300 is stored as a delta of -100.
void RectTransform::SetSize(Vec2 size) { SetSizeDelta(size - ParentRect().Size() * (_anchorMax - _anchorMin)); }

void RectTransform::SetSizeAlong(int axis, float size) {
  _sizeDelta[axis] = size - ParentRect().Size()[axis] * (_anchorMax[axis] - _anchorMin[axis]);
  Place();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect rect = LocalRect();
  const Node& node = OwnNode();
  return {node.TransformPoint(rect.Min()), node.TransformPoint({rect.XMin(), rect.YMax()}),
          node.TransformPoint(rect.Max()), node.TransformPoint({rect.XMax(), rect.YMin()})};
}

Rect RectTransform::WorldRect() const {
  Vec2 min(kInfinity);
  Vec2 max(-kInfinity);
  for (const Vec2 corner : WorldCorners()) {
    min = glm::min(min, corner);
    max = glm::max(max, corner);
  }
  return Rect::FromMinMax(min, max);
}

bool RectTransform::ContainsWorldPoint(Point point) const {
  const Vec3 scale = OwnNode().WorldScale();
  // A scale of zero on either axis cannot be inverted, so such a node contains no point.
  return scale.x != 0 && scale.y != 0 && LocalRect().Contains(OwnNode().InverseTransformPoint(point));
}

Rect RectTransform::ParentRect() const {
  const Node* parent = OwnNode()._parent;
  return parent && parent->_rect ? parent->_rect->LocalRect() : Rect();
}

Vec2 RectTransform::AnchorPoint(const Rect& parent) const {
  return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::FollowLocalPosition() {
  _anchoredPosition = Vec2(OwnNode()._localPosition) - AnchorPoint(ParentRect());
}

void RectTransform::Place(bool pivotChanged) {
  Node& node = OwnNode();
  const Rect parent = ParentRect();
  const Vec3 position = ToVec3(AnchorPoint(parent) + _anchoredPosition, node._localPosition.z);
  if (std::exchange(node._localPosition, position) != position) node.MarkWorldStale();

  const Vec2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
  // A mere move ends here: children are placed relative to this rectangle, which has not changed
  // in local space.
  if (std::exchange(_size, size) == size && !pivotChanged) return;
  for (size_t i = 0; i < node._children.size(); ++i) {
    if (RectTransform* child = node._children[i]->_rect) child->Place();
  }
  // Told last, so that listeners find the child rectangles already placed.
  node.Notify(&Component::OnRectChanged, "OnRectChanged");
}

}  // namespace velmora

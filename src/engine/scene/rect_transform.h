#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace velmora {

// Gives a node a rectangle, placed by anchors within its parent's. It keeps the node's local x and y in step with the
// anchored position, whichever of them is set. A parent without a rectangle counts as one of no size.
class RectTransform final : public Component {
 public:
  static void DescribeFields(FieldBuilder<RectTransform> fields);

  // Anchors and pivot are fractions of the parent's and of its own rectangle. Setting one keeps the anchored position
  // and the size delta.
  Vec2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 anchor) { SetAnchors(anchor, _anchorMax); }
  Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 anchor) { SetAnchors(_anchorMin, anchor); }
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return _pivot; }
  void SetPivot(Vec2 pivot);

  Vec2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vec2 position);
  void SetAnchoredX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
  void SetAnchoredY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
  Vec3 AnchoredPosition3D() const { return ToVec3(_anchoredPosition, OwnNode().LocalPosition().z); }
  void SetAnchoredPosition3D(Vec3 position);
  // The size less the distance between the anchors.
  Vec2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 sizeDelta);

  // The lower left corner from the lower left anchor, and the upper right one from the upper right anchor.
  Vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
  void SetOffsetMin(Vec2 offset) { SetOffsets(offset, OffsetMax()); }
  Vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (1.f - _pivot); }
  void SetOffsetMax(Vec2 offset) { SetOffsets(OffsetMin(), offset); }
  void SetOffsets(Vec2 min, Vec2 max);
  // Covers the parent exactly.
  void Stretch();

  // In the node's own space, whose origin is the pivot.
  Rect LocalRect() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y}; }
  Vec2 Size() const { return _size; }
  float Width() const { return _size.x; }
  float Height() const { return _size.y; }
  // The size itself, whatever the anchors. Axis 0 is the width.
  void SetSize(Vec2 size);
  void SetSizeAlong(int axis, float size);
  void SetWidth(float width) { SetSizeAlong(0, width); }
  void SetHeight(float height) { SetSizeAlong(1, height); }

  // Lower left, upper left, upper right, lower right.
  std::array<Vec3, 4> WorldCorners() const;
  // The upright rectangle around the corners.
  Rect WorldRect() const;
  Vec3 WorldCenter() const { return OwnNode().TransformPoint(LocalRect().Center()); }
  bool ContainsWorldPoint(Point point) const;

 private:
  friend class Node;

  Rect ParentRect() const;
  Vec2 AnchorPoint(const Rect& parent) const;
  void FollowLocalPosition();
  void Place(bool pivotChanged = false);

  Vec2 _anchorMin{0.5f};
  Vec2 _anchorMax{0.5f};
  Vec2 _pivot{0.5f};
  Vec2 _anchoredPosition{0};
  Vec2 _sizeDelta{100};
  Vec2 _size{100};
};

}  // namespace velmora

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/polygon.h"
#include "engine/input/raycaster.h"
#include "engine/scene/component.h"

namespace velmora {

// A flat shape on a node of the world, which touches and queries can find while it is enabled.
class Collider2D : public Component {
 public:
  FIELDS(Collider2D, _offset, _trigger);

  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 offset) { _offset = offset, ShapeChanged(); }
  // A trigger is found like any other, but pushes nothing.
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger) { _trigger = trigger, ShapeChanged(); }
  // Counts the changes of its shape, for those who keep a copy of it.
  uint32_t ShapeSerial() const { return _shapeSerial; }

  bool Contains(Vec2 worldPoint) const;
  bool Overlaps(const Collider2D& other) const;
  Bounds WorldBounds() const;
  std::vector<Contour> WorldContours() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Both are relative to the offset.
  virtual std::vector<Contour> LocalContours() const = 0;
  virtual bool ContainsLocal(Vec2 point) const = 0;
  void ShapeChanged();

 private:
  Vec2 _offset{0};
  bool _trigger = false;
  uint32_t _shapeSerial = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  DERIVED_FIELDS(BoxCollider2D, Collider2D, _size);

  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size) { _size = size, ShapeChanged(); }

 private:
  std::vector<Contour> LocalContours() const override;
  bool ContainsLocal(Vec2 point) const override;

  Vec2 _size{1};
};

class CircleCollider2D : public Collider2D {
 public:
  DERIVED_FIELDS(CircleCollider2D, Collider2D, _radius);

  float Radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius, ShapeChanged(); }

 private:
  std::vector<Contour> LocalContours() const override;
  bool ContainsLocal(Vec2 point) const override;

  float _radius = 0.5f;
};

// One or more closed paths; a path inside another is a hole. A layout gives one, as points="0 0, 1 0, 0 1".
class PolygonCollider2D : public Collider2D {
 public:
  static void DescribeFields(FieldBuilder<PolygonCollider2D> fields);

  int PathCount() const { return static_cast<int>(_paths.size()); }
  void SetPathCount(int count) { _paths.resize(count), ShapeChanged(); }
  // Empty when there is no such path.
  Contour Path(int index) const;
  // Adds empty paths as far as needed.
  void SetPath(int index, Contour points);

 private:
  std::vector<Contour> LocalContours() const override { return _paths; }
  bool ContainsLocal(Vec2 point) const override;
  void OnCloned(const Component& original) override;

  std::vector<Contour> _paths;
};

// Questions to all enabled colliders. A mask has a bit for each node layer. Answers come topmost first, by what each
// collider's node draws and then by nearness.
namespace Colliders2D {

inline constexpr int kAllLayers = ~0;

// The enabled colliders, in the order in which they were enabled.
std::span<Collider2D* const> Enabled();
// Rises whenever one is enabled or disabled, or changes its shape.
uint64_t Changes();

Ref<Collider2D> OverlapPoint(Vec2 worldPoint, int layerMask = kAllLayers);
std::vector<Ref<Collider2D>> OverlapPointAll(Vec2 worldPoint, int layerMask = kAllLayers);
std::vector<Ref<Collider2D>> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
// Leaves out the collider itself.
std::vector<Ref<Collider2D>> OverlapColliderAll(const Collider2D& collider, int layerMask = kAllLayers);

}  // namespace Colliders2D

// On a camera's node: sends pointer events to the colliders that the camera sees.
class ColliderRaycaster : public Raycaster {
 private:
  void CollectHits(Vec2 screenPoint, std::vector<RaycastHit>& hits) override;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace velmora {

struct PhysicsBody;
class Rigidbody;

// A solid shape on its node, scaled with it. Alone it stands still, as a wall does, and follows its node wherever code
// moves it; with a Rigidbody on the node it falls and is pushed. Disabled, or on an inactive node, it leaves the world.
// One collider to a node.
class Collider : public Component {
 public:
  DERIVED_FIELDS(Collider, Component, _friction, _bounciness);

  float Friction() const { return _friction; }
  void SetFriction(float friction);
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The upright box around it in the world; empty while it is out of the world.
  Bounds WorldBounds() const;
  Ref<Rigidbody> AttachedRigidbody() const;

  // The shape's own description changed: the body is made again.
  void Rebuild();

  PhysicsBody* Body() const { return _body.get(); }

 protected:
  friend struct PhysicsBody;

  Collider();
  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const Component& original) override;

 private:
  std::unique_ptr<PhysicsBody> _body;
  float _friction = 0.6f;
  float _bounciness = 0;
};

// A box of `Size` around `Center`, both in the node's own units.
class BoxCollider : public Collider {
 public:
  DERIVED_FIELDS(BoxCollider, Collider, _center, _size);

  Vec3 Center() const { return _center; }
  void SetCenter(Vec3 center);
  Vec3 Size() const { return _size; }
  void SetSize(Vec3 size);

 private:
  Vec3 _center{0};
  Vec3 _size{1};
};

// A convex shape: the hull of its points, in the node's own units.
class MeshCollider : public Collider {
 public:
  DERIVED_FIELDS(MeshCollider, Collider, _points);

  const std::vector<Vec3>& Points() const { return _points; }
  void SetPoints(std::vector<Vec3> points);
  // The box around the points, in the node's own units.
  Bounds LocalBounds() const;

 private:
  std::vector<Vec3> _points;
};

}  // namespace velmora

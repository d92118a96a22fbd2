#pragma once

#include "engine/core/math.h"
#include "engine/data/enum_names.h"
#include "engine/scene/component.h"

namespace velmora {

// A dynamic body falls and is pushed; a kinematic one moves only where code puts it, and pushes what it meets; a static
// one stays.
NAMED_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static);

// Makes the flat colliders on its node and below it one body of the 2D world, which moves the node in x, y and its
// turn about z. The shapes are read when the body joins the world and whenever a collider changes.
class Rigidbody2D : public Component {
 public:
  DERIVED_FIELDS(Rigidbody2D, Component, _bodyType, _mass, _gravityScale, _drag, _angularDrag, _simulated);

  RigidbodyType2D BodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D type);
  float Mass() const { return _mass; }
  void SetMass(float mass);
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  // Slowing, per second, of moving and of turning.
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  // Left out of the simulation, it neither moves nor touches, and keeps its speed for when it comes back.
  bool Simulated() const { return _simulated; }
  void SetSimulated(bool simulated);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, anticlockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degrees);
  void AddForce(Vec2 force);
  void AddTorque(float torque);
  void WakeUp();
  bool IsAwake() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  float _mass = 1;
  float _gravityScale = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _simulated = true;
};

}  // namespace velmora

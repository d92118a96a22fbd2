#pragma once

#include "engine/core/math.h"
#include "engine/data/enum_names.h"
#include "engine/scene/component.h"

namespace velmora {

class Collider;
struct PhysicsBody;

// How a push is measured. A force or an acceleration acts through one step; an impulse or a change of speed at once.
// Accelerations and changes of speed ignore the mass.
NAMED_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange);

// Makes the collider on its node move under gravity and pushes. A kinematic body is moved only by code and tweens, and
// pushes what it meets. Pushes on a body without a collider in the world are lost.
class Rigidbody : public Component {
 public:
  DERIVED_FIELDS(Rigidbody, Component, _mass, _drag, _angularDrag, _useGravity, _isKinematic);

  float Mass() const { return _mass; }
  void SetMass(float mass);
  // Slowing, per second, of moving and of turning.
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about each axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);

  // A sleeping body stands still until something strikes it or it is woken.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  // Asleep, or as still as a body that lies at rest: it neither falls, slides nor rolls.
  bool IsResting() const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Pushes it away from `position` with `force` less the share of its distance in `radius`, and not at all from
  // farther away. The push is lifted as if it came from `upwardsModifier` below the position.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsBody;

  PhysicsBody* Body() const;

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
};

}  // namespace velmora

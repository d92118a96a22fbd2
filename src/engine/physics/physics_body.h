#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"

class btCollisionShape;

namespace velmora {

class Collider;

// A collider's place in the world: its shape and body there, and what it last knew of its node.
struct PhysicsBody {
  explicit PhysicsBody(Collider& owner);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  void Enter();
  void Leave();
  void Rebuild();
  bool InWorld() const;
  // Under gravity and pushes, as opposed to standing still or being moved by code.
  bool Moves() const;

  // Takes the node's pose where code moved it, and the node's layer.
  void FollowNode();
  // Gives the node the body's pose after a step.
  void MoveNode();

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);
  void SetGravity(bool on);
  void SetDamping(float linear, float angular);
  void SetMaterial(float friction, float bounciness);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  void Push(Vec3 amount, ForceMode mode);
  void Turn(Vec3 amount, ForceMode mode);
  Bounds WorldBounds() const;

  Collider& collider;
  Rigidbody* rigidbody = nullptr;
  uint32_t worldVersion = 0;
  Vec3 scale{1};
  int layer = 0;

 private:
  struct Parts;

  btCollisionShape* MakeShape();

  std::unique_ptr<Parts> parts;
};

}  // namespace velmora

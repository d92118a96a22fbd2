#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace velmora {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> rigidbody;  // Empty for a collider that nothing moves.
  Vec2 point{0};
  Vec2 normal{0};
  float distance = 0;
};

// The flat world of Rigidbody2D, Collider2D and HingeJoint2D. A collider with no body on or above its node stands
// still, as a wall does, and follows its node wherever code moves it. One thread and fixed steps: the same scene,
// stepped alike, ends in the same poses. The world is made when something first needs it, and dropped at a reset.
namespace Physics2D {

inline constexpr uint32_t kAllLayers = ~0u;

Vec2 Gravity();
void SetGravity(Vec2 gravity);

// Whether colliders on these two node layers pass through each other. All layers meet at first.
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
// The layers that colliders on this one meet, all at once, both ways.
void SetLayerCollisionMask(int layer, uint32_t meets);

// On by default: the world takes one step of Time::FixedDeltaTime at each of the frame's fixed steps.
bool AutoSimulation();
void SetAutoSimulation(bool automatic);
// One step of that many seconds, whether or not the world steps by itself.
void Simulate(float step);

// Every collider on the layers of `mask`, each once, in the order in which they joined the world. Triggers count.
std::vector<Ref<Collider2D>> OverlapCircleAll(Vec2 center, float radius, uint32_t mask = kAllLayers);
std::vector<Ref<Collider2D>> OverlapPointAll(Vec2 point, uint32_t mask = kAllLayers);
// Every collider that the ray meets within `distance`, nearest first; one that it starts inside is met at once. With no
// direction it is a point query.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                     uint32_t mask = kAllLayers);

// Bodies in the world now, those of lone colliders among them.
int BodyCount();

}  // namespace Physics2D

void RegisterPhysics2DComponents();

}  // namespace velmora

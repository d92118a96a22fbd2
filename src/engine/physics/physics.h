#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace velmora {

class Collider;
class Rigidbody;

// Node layers by name, shared by cameras and physics. "Default" is 0 and "UI" 5, as layouts number them; any other
// name takes the next free layer from 8 on, the first time it is asked for.
namespace NodeLayers {

inline constexpr int kCount = 32;

// A name past the last layer is an engine error, and gives Default.
int FromName(std::string_view name);
// Empty for a layer that no name has taken.
const std::string& NameOf(int layer);
// One bit for each named layer.
uint32_t Mask(std::initializer_list<std::string_view> names);

}  // namespace NodeLayers

// The scene's rigid bodies. One thread and fixed steps: the same bodies, placed and pushed alike, end in the same
// poses. The world is made with its first collider and dropped with its last, so the next scene starts from nothing.
namespace Physics {

// Where a ray met a collider. A type of its own beside the pointer's RaycastHit: two types of one name would be one
// type to the linker.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // Empty for a collider that nothing moves.
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

inline constexpr uint32_t kAllLayers = ~0u;

Vec3 Gravity();
void SetGravity(Vec3 gravity);

// On by default: the world takes one step of Time::FixedDeltaTime at each of the frame's fixed steps.
bool AutoSimulation();
void SetAutoSimulation(bool automatic);
// One step of that many seconds, whether or not the world steps by itself.
void Simulate(float step);

// How long a body must stay slower than the sleep speeds before it sleeps: 2 s unless set. Shorter, a pile that is
// not watched comes to rest in fewer steps' work.
float SleepDelay();
void SetSleepDelay(float seconds);

// The nearest collider that the ray meets within `length`, among those on the layers of `mask`.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float length = kInfinity, uint32_t mask = kAllLayers);
std::optional<RaycastHit> Raycast(const Ray& ray, float length = kInfinity, uint32_t mask = kAllLayers);

// Colliders in the world now, enabled and active.
int ColliderCount();

// Makes the stores of contacts and pair tests that every world draws on, which the first collider of a run would
// otherwise make in its frame: some 4 MB written. They are kept to the end.
void MakeStores();

}  // namespace Physics

void RegisterPhysicsComponents();

}  // namespace velmora

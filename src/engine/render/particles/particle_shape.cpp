/*
 * Picks a birth place and a heading for one particle. SampleShape first finds a place along the
 * arc or edge, then a ray in the bare shape, and last applies scale, random spread, rotation and
 * position. All chance comes from the caller's generator, so the order of the draws is part of the
 * result for a given seed.
 */
#include "engine/render/particles/particle_shape.h"

#include "engine/core/random.h"
#include "engine/render/particles/particle_modules.h"

namespace velmora {
namespace {

constexpr Vec3 kUp{0, 1, 0};

Vec3 Heading(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad), 0}; }

Vec3 AnyDirection(RandomGenerator& random) {
  // An even height and an even angle spread directions evenly over the sphere. The flat part
  // shrinks to keep length one: at z = 0.6 it is 0.8 long.
  const float z = random.Range(-1.0f, 1.0f);
  return WithZ(Heading(random.Value() * 360) * std::sqrt(1 - z * z), z);
}

// From 0 to 1 along the arc or the edge.
float PlaceAlong(const ShapeModule& shape, RandomGenerator& random, float time, float spread) {
  const float travelled = time * shape.arcSpeed.Evaluate(0);
  float place = spread;
  if (shape.arcMode == ParticleArcMode::Random) place = random.Value();
  if (shape.arcMode == ParticleArcMode::Loop) place = Repeat(travelled, 1);
  if (shape.arcMode == ParticleArcMode::PingPong) place = PingPong(travelled, 1);
  // Snaps down to steps of the arc: with a spread of 0.25, a place of 0.6 becomes 0.5.
  return shape.arcSpread > 0 ? std::floor(place / shape.arcSpread) * shape.arcSpread : place;
}

Ray SampleUnplaced(const ShapeModule& shape, RandomGenerator& random, float along) {
  // The square root keeps a full disc evenly filled: a quarter of the draws fall within half the
  // radius. A thickness of 0 gives 1, the rim alone.
  const float reach = Lerp(1 - shape.radiusThickness, 1, std::sqrt(random.Value()));
  const float side = along * 2 - 1;
  const Vec3 outward = Heading(along * shape.arc);
  switch (shape.shapeType) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      Vec3 direction = AnyDirection(random);
      if (shape.shapeType == ParticleShape::Hemisphere) direction.y = std::abs(direction.y);
      return {direction * shape.radius * reach, direction};
    }
    case ParticleShape::Cone:
    case ParticleShape::ConeVolume: {
      // Leans outwards with the distance from the middle: at an angle of 25, the right end heads
      // 65 degrees, the middle 90 and the left end 115.
      const Ray ray{{side * shape.radius, 0, 0}, Heading(90 - side * shape.angle)};
      return {ray.PointAt(shape.shapeType == ParticleShape::Cone ? 0 : shape.length * random.Value()), ray.direction};
    }
    case ParticleShape::Box: return {Vec3{random.Value(), random.Value(), random.Value()} - 0.5f, kUp};
    case ParticleShape::Circle: return {outward * shape.radius * reach, outward};
    case ParticleShape::Donut:
      return {outward * shape.radius + AnyDirection(random) * shape.donutRadius * reach, outward};
    case ParticleShape::Edge: return {{side * shape.radius, 0, 0}, kUp};
  }
  return {Vec3(0), kUp};
}

}  // namespace

Ray SampleShape(const ShapeModule& shape, RandomGenerator& random, float time, float spread) {
  if (!shape.enabled) return {Vec3(0), Heading(random.Value() * 360)};
  Ray ray = SampleUnplaced(shape, random, PlaceAlong(shape, random, time, spread));
  ray.origin *= shape.scale;
  // The blends leave a direction that is no longer of length one, hence the Normalized at the end.
  // The spherical blend needs the scaled origin, before the random offset moves it.
  ray.direction = Lerp(ray.direction, AnyDirection(random), shape.randomDirectionAmount);
  ray.direction = Lerp(ray.direction, Normalized(ray.origin), shape.sphericalDirectionAmount);
  ray.origin += AnyDirection(random) * shape.randomPositionAmount;
  const Quat turn = FromEuler(shape.rotation);
  return {shape.position + turn * ray.origin, turn * Normalized(ray.direction)};
}

}  // namespace velmora

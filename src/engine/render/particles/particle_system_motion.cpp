/*
 * Runs the simulation. Step moves the particles there are, retires the old, then lets the emitter
 * add new ones from bursts and a steady rate, so a new particle stays where it was born until the
 * next step. Spawn draws the starting values; Move applies gravity, forces and the lifetime
 * modules to them. The emitter carries `_time`, `_owed` and `_lastPosition` from one step to the
 * next.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/particles/particle_shape.h"
#include "engine/render/particles/particle_system.h"

namespace velmora {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDampingsPerSecond = 30;
// A floor for durations, lifetimes and burst intervals, which are divided by or stepped along;
// with an interval of zero, a burst that repeats without end would never leave its loop.
constexpr float kShortestTime = 0.01f;

// Each use of a particle's chance has a number, and a vector takes three.
enum Purpose : uint32_t { kWeight, kLimit, kRadial, kVelocity = 10, kForce = 20, kOrbit = 30, kSpin = 40 };

Vec3 Evaluate(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, const Particle& particle,
              uint32_t purpose) {
  const float time = particle.Progress();
  return {x.Evaluate(time, particle.Chance(purpose)), y.Evaluate(time, particle.Chance(purpose + 1)),
          z.Evaluate(time, particle.Chance(purpose + 2))};
}

void Slow(Particle& particle, const LimitVelocityOverLifetimeModule& module, float seconds) {
  const float time = particle.Progress();
  const float chance = particle.Chance(kLimit);
  Vec3 allowed = ClampLength(particle.velocity, module.limit.Evaluate(time, chance) * particle.unit);
  if (module.separateAxes) {
    const Vec3 limit = glm::abs(Evaluate(module.limitX, module.limitY, module.limitZ, particle, kLimit));
    allowed = glm::clamp(particle.velocity, -limit * particle.unit, limit * particle.unit);
  }
  // The excess over the limit shrinks by `dampen` 30 times a second, however the time is cut into
  // steps. From 10 with a limit of 4 and a dampen of 0.5, 1/30 s leaves 4 + 6 * 0.5 = 7, as do two
  // steps of 1/60 s. Below the limit `allowed` equals the velocity, so nothing changes.
  const float kept = std::pow(1 - Clamp01(module.dampen), seconds * kDampingsPerSecond);
  particle.velocity = Lerp(allowed, particle.velocity, kept);

  float drag = module.drag.Evaluate(time, chance);
  if (module.multiplyDragByParticleSize) drag *= particle.size.x / particle.unit;
  if (module.multiplyDragByParticleVelocity) drag *= Length(particle.velocity) / particle.unit;
  particle.velocity *= std::exp(-drag * seconds);
}

// Around and away from the emitter.
Vec3 Swirl(const Particle& particle, const VelocityOverLifetimeModule& module, const Mat4& emitterToSpace) {
  const Vec3 offset = Evaluate(module.orbitalOffsetX, module.orbitalOffsetY, module.orbitalOffsetZ, particle, kOrbit);
  const Vec3 arm = particle.position - MultiplyPoint(emitterToSpace, offset);
  const Vec3 turn = Evaluate(module.orbitalX, module.orbitalY, module.orbitalZ, particle, kOrbit) * kDegToRad;
  const float outward = module.radial.Evaluate(particle.Progress(), particle.Chance(kRadial)) * particle.unit;
  return glm::cross(turn, arm) + Normalized(arm) * outward;
}

}  // namespace

// Under Local the parents' scale is left out. Under Shape there is no scale here, and Spawn
// applies it to the starting places alone.
Mat4 ParticleSystem::EmitterToWorld() const {
  const Node& node = OwnNode();
  if (main.scalingMode == ParticleScaling::Hierarchy) return node.LocalToWorld();
  return Compose(node.Position(), node.Rotation(),
                 main.scalingMode == ParticleScaling::Local ? node.LocalScale() : Vec3(1));
}

Vec3 ParticleSystem::ToSimulated(Vec3 direction, ParticleSpace space) const {
  if (space == main.simulationSpace || direction == Vec3(0)) return direction;
  return InWorld() ? OwnNode().TransformDirection(direction) : OwnNode().InverseTransformDirection(direction);
}

void ParticleSystem::Step(float seconds) {
  const Mat4 emitterToSpace = InWorld() ? EmitterToWorld() : Mat4(1);
  for (Particle& particle : _particles) Move(particle, seconds, emitterToSpace);
  RetireOld();
  if (_emitting) RunEmitter(seconds);
}

// With a loop of 5 seconds, a step of 0.2 from 4.9 emits the bursts due in 4.9..5 and 0.2 seconds
// of the steady rate, wraps to 0.1 and emits the bursts due in 0..0.1. Without the loop, the
// steady rate gets only the last 0.1.
void ParticleSystem::RunEmitter(float seconds) {
  const float duration = std::max(main.duration, kShortestTime);
  const float from = _time;
  _time += seconds;
  if (emission.enabled && _time > 0) {
    EmitBursts(from, std::min(_time, duration));
    EmitAlongPath((main.loop ? _time : std::min(_time, duration)) - std::max(from, 0.0f));
  }
  // Updated even during the delay or with emission off, so that way is not paid out in particles
  // later. It has to follow EmitAlongPath, which measures from the old place.
  _lastPosition = OwnNode().Position();
  if (_time < duration) return;

  _emitting = main.loop;
  _time = std::fmod(_time, duration);
  if (_emitting && emission.enabled) EmitBursts(0, _time);
}

// Those due at `from` or later, and before `to`.
void ParticleSystem::EmitBursts(float from, float to) {
  for (const ParticleBurst& burst : emission.bursts) {
    const float interval = std::max(burst.repeatInterval, kShortestTime);
    // A count of zero or less repeats until `to`. A burst at 1 that repeats after 0.5 is due twice
    // in the window 1.4..2.1, at 1.5 and 2.
    for (int cycle = 0; burst.cycleCount <= 0 || cycle < burst.cycleCount; ++cycle) {
      const float due = burst.time + cycle * interval;
      if (due >= to) break;
      if (due >= from && _random.Value() <= burst.probability)
        Emit(std::lround(burst.count.Evaluate(0, _random.Value())));
    }
  }
}

void ParticleSystem::EmitAlongPath(float seconds) {
  const float phase = _time / std::max(main.duration, kShortestTime);
  const Vec3 back = _lastPosition - OwnNode().Position();
  const float unit = Length(Vec3(EmitterToWorld()[0]));
  // At a rate of 10, a step of 0.25 s owes 2.5: two are born and 0.5 waits, so the next such step
  // bears three.
  _owed += emission.rateOverTime.Evaluate(phase, _random.Value()) * seconds;
  if (unit > 0) _owed += emission.rateOverDistance.Evaluate(phase, _random.Value()) * Length(back) / unit;

  const float whole = std::floor(_owed);
  _owed -= whole;
  // Limited while still a float, as a huge one would not fit an int. The excess is already off
  // `_owed`, so it is dropped, not saved up.
  const int count = static_cast<int>(std::min<float>(whole, main.maxParticles));
  // In world space they are spread back along the way the emitter has come, so a fast one leaves
  // no clumps: four start at 0, 1/4, 1/2 and 3/4 of it.
  for (int i = 0; i < count; ++i) Spawn(_random.Value(), back * (static_cast<float>(i) / count));
}

void ParticleSystem::Spawn(float spread, Vec3 worldOffset) {
  if (std::ssize(_particles) >= main.maxParticles) {
    if (main.ringBufferMode == ParticleRingBuffer::Disabled || _particles.empty()) return;
    // The front is the earliest born. With a maximum of zero there is nothing to replace, hence
    // the check for empty.
    _particles.erase(_particles.begin());
  }
  const float phase = _time / std::max(main.duration, kShortestTime);
  const auto draw = [&](const auto& value) { return value.Evaluate(phase, _random.Value()); };
  Ray ray = SampleShape(shape, _random, _time, spread);
  if (main.scalingMode == ParticleScaling::Shape) ray.origin *= OwnNode().WorldScale();

  Particle& particle = _particles.emplace_back();
  particle.seed = _random.NextBits();
  particle.lifetime = std::max(draw(main.startLifetime), kShortestTime);
  particle.position = ray.origin;
  particle.velocity = ray.direction * draw(main.startSpeed);
  particle.size = main.startSize3D ? Vec2{draw(main.startSizeX), draw(main.startSizeY)} : Vec2(draw(main.startSize));
  particle.color = draw(main.startColor);
  particle.spin = _random.Value() < main.flipRotation ? -1 : 1;
  particle.rotation = particle.spin * (main.startRotation3D ? Vec3{draw(main.startRotationX), draw(main.startRotationY),
                                                                   draw(main.startRotationZ)}
                                                            : Vec3(0, 0, draw(main.startRotation)));
  if (shape.enabled && shape.alignToDirection) particle.rotation.z += SignedAngle({0, 1}, Vec2(ray.direction));
  if (InWorld()) {
    const Mat4 toWorld = EmitterToWorld();
    particle.unit = std::max(Length(Vec3(toWorld[0])), std::numeric_limits<float>::epsilon());
    particle.position = MultiplyPoint(toWorld, particle.position) + worldOffset;
    particle.velocity = Vec3(toWorld * Vec4(particle.velocity, 0));
    particle.size *= particle.unit;
  }
  // A particle may be drawn before its first Move, and stretching and tails go by this.
  particle.totalVelocity = particle.velocity;
}

void ParticleSystem::Move(Particle& particle, float seconds, const Mat4& emitterToSpace) {
  particle.age += seconds;
  const float weight = main.gravityModifier.Evaluate(particle.Progress(), particle.Chance(kWeight));
  Vec3 force = ToSimulated({0, -kGravity * weight, 0}, ParticleSpace::World);
  if (const auto& module = forceOverLifetime; module.enabled) {
    const uint32_t purpose = module.randomized ? _random.NextBits() : kForce;
    force += ToSimulated(Evaluate(module.x, module.y, module.z, particle, purpose), module.space);
  }
  particle.velocity += force * particle.unit * seconds;
  if (limitVelocityOverLifetime.enabled) Slow(particle, limitVelocityOverLifetime, seconds);

  // Built anew from the lasting `velocity` in each step, so a drift does not pile up: with a
  // velocity of 5 and a drift of 2 the particle keeps moving at 7. The drift comes after the limit
  // and is not held by it.
  particle.totalVelocity = particle.velocity;
  if (const auto& module = velocityOverLifetime; module.enabled) {
    const Vec3 drift = ToSimulated(Evaluate(module.x, module.y, module.z, particle, kVelocity), module.space);
    particle.totalVelocity += drift * particle.unit + Swirl(particle, module, emitterToSpace);
    particle.totalVelocity *= module.speedModifier.Evaluate(particle.Progress(), particle.Chance(kVelocity));
  }
  particle.position += particle.totalVelocity * seconds;

  if (const auto& module = rotationOverLifetime; module.enabled) {
    const Vec3 turn = Evaluate(module.x, module.y, module.z, particle, kSpin);
    particle.rotation += (module.separateAxes ? turn : Vec3(0, 0, turn.z)) * particle.spin * seconds;
  }
}

// While the system emits, a ring buffer keeps particles past their lifetime: held at the end, or
// sent back, as from age 8 to 2 with a lifetime of 10 and a range of 0.2..0.8. Once emission ends
// they are erased as usual; otherwise IsAlive would stay true.
void ParticleSystem::RetireOld() {
  if (main.ringBufferMode == ParticleRingBuffer::Disabled || !_emitting) {
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    return;
  }
  const Vec2 range = main.ringBufferMode == ParticleRingBuffer::LoopUntilReplaced ? main.ringBufferLoopRange : Vec2(1);
  for (Particle& particle : _particles) {
    if (particle.Progress() >= range.y) particle.age = particle.lifetime * range.x;
  }
}

}  // namespace velmora

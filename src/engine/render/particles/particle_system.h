#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/particles/particle_modules.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace velmora {

struct Particle {
  float Progress() const { return age / lifetime; }
  // Its own draw from 0 to 1 for each purpose, the same all its life.
  float Chance(uint32_t purpose) const;

  Vec3 position{0};  // In the space that the system simulates in.
  Vec3 velocity{0};
  Vec3 totalVelocity{0};  // With what the modules add at the moment.
  Vec3 rotation{0};
  Vec2 size{1};
  Color color;
  float age = 0;
  float lifetime = 1;
  float unit = 1;  // One of the system's lengths, in that space.
  float spin = 1;
  uint32_t seed = 0;
};

// Emits, moves and draws small pictures: its sprite, or its material's texture, or else a soft dot.
//
//   <ParticleSystem sprite="star" main="loop=false; startSpeed=200..400; startSize=30; startLifetime=0.4..0.7"
//                   emission="bursts=14" colorOverLifetime="color=0.6:#FFF 1:#FFF0"/>
class ParticleSystem : public Renderer {
 public:
  static void DescribeFields(FieldBuilder<ParticleSystem> fields);

  // Starts from the beginning, unless it is still emitting or only paused.
  void Play(bool withChildren = true);
  // The particles already there live on, unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Runs on by that many seconds at once.
  void Simulate(float seconds);

  // Emitting, or with particles still moving.
  bool IsPlaying() const { return IsAlive() && !_paused; }
  bool IsEmitting() const { return _emitting; }
  bool IsAlive() const { return _emitting || !_particles.empty(); }
  std::span<const Particle> Particles() const { return _particles; }

  // A setting by the name of its module (as the members below; "" for the system's own) and its own name. Both throw
  // for a name that does not exist or a value that does not suit.
  Json Setting(std::string_view module, std::string_view name);
  void SetSetting(std::string_view module, std::string_view name, const Json& value);

  SortKey SortKeyFor(const Camera* camera) const override;

  bool useAutoRandomSeed = true;
  unsigned randomSeed = 0;
  SpritePtr sprite;
  MaterialPtr trailMaterial;
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  VelocityOverLifetimeModule velocityOverLifetime;
  LimitVelocityOverLifetimeModule limitVelocityOverLifetime;
  ForceOverLifetimeModule forceOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  SizeBySpeedModule sizeBySpeed;
  RotationOverLifetimeModule rotationOverLifetime;
  TextureSheetAnimationModule textureSheetAnimation;
  TrailsModule trails;
  RendererModule renderer;

  // With the stop action Callback: the last particle has gone.
  Multicast<> stopped;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void DrawShapes(DrawList& list, const Camera& camera) override;

 private:
  struct SettingPlace {
    const FieldList& fields;
    void* object;
  };

  SettingPlace PlaceOf(std::string_view module, std::string_view name);
  std::vector<Ref<ParticleSystem>> Family(bool withChildren);
  void Restart();
  void Finish();

  void Step(float seconds);
  void RunEmitter(float seconds);
  void EmitBursts(float from, float to);
  void EmitAlongPath(float seconds);
  // `spread` is its place in a burst, 0..1; `worldOffset` moves it back along the emitter's path.
  void Spawn(float spread, Vec3 worldOffset = Vec3(0));
  void Move(Particle& particle, float seconds, const Mat4& emitterToSpace);
  void RetireOld();

  // The node's transform under the scaling mode.
  Mat4 EmitterToWorld() const;
  // Turns a direction given in that space into the one that is simulated in.
  Vec3 ToSimulated(Vec3 direction, ParticleSpace space) const;
  bool InWorld() const { return main.simulationSpace == ParticleSpace::World; }

  std::vector<Particle> _particles;
  RandomGenerator _random;
  bool _emitting = false;
  bool _paused = false;
  float _time = 0;  // Within the duration; negative during the delay.
  float _owed = 0;  // The fraction of a particle not yet emitted.
  Vec3 _lastPosition{0};
  unsigned _plays = 0;
};

}  // namespace velmora

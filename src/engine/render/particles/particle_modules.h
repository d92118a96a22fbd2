#pragma once

#include <concepts>
#include <vector>

#include "engine/render/particles/varying.h"
#include "engine/scene/scene_fields.h"

// The settings of a particle system. Lengths are in its node's units, times in seconds and angles in degrees.
// Particles are flat and unlit: settings about tilt, light and shadow are kept for whoever reads them back.
namespace velmora {

NAMED_ENUM(ParticleSpace, Local, World);
NAMED_ENUM(ParticleScaling, Hierarchy, Local, Shape);
NAMED_ENUM(ParticleStopAction, None, Disable, Destroy, Callback);
NAMED_ENUM(ParticleRingBuffer, Disabled, PauseUntilReplaced, LoopUntilReplaced);
NAMED_ENUM(ParticleShape, Sphere, Hemisphere, Cone, ConeVolume, Box, Circle, Donut, Edge);
NAMED_ENUM(ParticleArcMode, Random, Loop, PingPong, BurstSpread);
NAMED_ENUM(SheetAnimation, WholeSheet, SingleRow);
NAMED_ENUM(SheetRowMode, First, Random);
NAMED_ENUM(SheetTimeMode, Lifetime, Speed, Fps);
NAMED_ENUM(ParticleRenderMode, Billboard, Stretch, None);
NAMED_ENUM(ParticleSortMode, None, Distance, OldestInFront, YoungestInFront);
NAMED_ENUM(ParticleAlignment, View, World, Local, Velocity);

// In a layout a module is a list such as "radius=20; arc=180", and to give one is to enable it.
struct ParticleModule {
  bool enabled = false;
};

struct MainModule : ParticleModule {
  float duration = 1;
  bool loop = true;
  bool prewarm = false;
  MinMaxCurve startDelay;
  MinMaxCurve startLifetime = 1;
  MinMaxCurve startSpeed = 1;
  bool startSize3D = false;
  MinMaxCurve startSize = 1, startSizeX = 1, startSizeY = 1, startSizeZ = 1;
  bool startRotation3D = false;
  MinMaxCurve startRotation, startRotationX, startRotationY, startRotationZ;
  float flipRotation = 0;  // The share of particles that turn the other way.
  MinMaxGradient startColor;
  MinMaxCurve gravityModifier;  // Times 9.81 units a second squared.
  ParticleSpace simulationSpace = ParticleSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  ParticleScaling scalingMode = ParticleScaling::Hierarchy;
  bool playOnAwake = true;
  int emitterVelocityMode = 0;
  int maxParticles = 1000;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int cullingMode = 0;
  ParticleRingBuffer ringBufferMode = ParticleRingBuffer::Disabled;
  Vec2 ringBufferLoopRange{0, 1};

  FIELDS(MainModule, duration, loop, prewarm, startDelay, startLifetime, startSpeed, startSize3D, startSize, startSizeX,
         startSizeY, startSizeZ, startRotation3D, startRotation, startRotationX, startRotationY, startRotationZ,
         flipRotation, startColor, gravityModifier, simulationSpace, simulationSpeed, useUnscaledTime, scalingMode,
         playOnAwake, emitterVelocityMode, maxParticles, stopAction, cullingMode, ringBufferMode, ringBufferLoopRange);
};

struct ParticleBurst {
  bool operator==(const ParticleBurst&) const = default;

  float time = 0;
  MinMaxCurve count = 10;
  int cycleCount = 1;  // Zero repeats to the end of the duration.
  float repeatInterval = 0.01f;
  float probability = 1;

  FIELDS(ParticleBurst, time, count, cycleCount, repeatInterval, probability);
};

// In a layout: "12", or with its time "8..12@0.3".
template <>
struct FieldTraits<ParticleBurst> {
  static void FromText(ParticleBurst& burst, std::string_view text, FieldContext& context);
  static void FromJson(ParticleBurst& burst, const Json& json, const JsonOptions& options);
  static Json ToJson(const ParticleBurst& burst, const JsonOptions& options);
};

struct EmissionModule : ParticleModule {
  EmissionModule() { enabled = true; }

  MinMaxCurve rateOverTime;
  MinMaxCurve rateOverDistance;
  std::vector<ParticleBurst> bursts;

  FIELDS(EmissionModule, enabled, rateOverTime, rateOverDistance, bursts);
};

// Round shapes send particles outwards, and the others upwards. Cone, circle, donut and edge lie flat in x and y.
// Without a shape, particles leave the node's origin in every direction of that plane.
struct ShapeModule : ParticleModule {
  ParticleShape shapeType = ParticleShape::Circle;
  float angle = 25;
  float radius = 0;
  float donutRadius = 0.2f;
  float radiusThickness = 1;
  float arc = 360;
  ParticleArcMode arcMode = ParticleArcMode::Random;
  float arcSpread = 0;
  MinMaxCurve arcSpeed = 1;
  float length = 5;
  Vec3 position{0}, rotation{0}, scale{1};  // A box is one unit a side before it is scaled.
  bool alignToDirection = false;
  float randomDirectionAmount = 0, sphericalDirectionAmount = 0, randomPositionAmount = 0;

  FIELDS(ShapeModule, enabled, shapeType, angle, radius, donutRadius, radiusThickness, arc, arcMode, arcSpread,
         arcSpeed, length, position, rotation, scale, alignToDirection, randomDirectionAmount, sphericalDirectionAmount,
         randomPositionAmount);
};

struct VelocityOverLifetimeModule : ParticleModule {
  MinMaxCurve x, y, z;
  ParticleSpace space = ParticleSpace::Local;
  MinMaxCurve orbitalX, orbitalY, orbitalZ, orbitalOffsetX, orbitalOffsetY, orbitalOffsetZ;
  MinMaxCurve radial;
  MinMaxCurve speedModifier = 1;

  FIELDS(VelocityOverLifetimeModule, enabled, x, y, z, space, orbitalX, orbitalY, orbitalZ, orbitalOffsetX,
         orbitalOffsetY, orbitalOffsetZ, radial, speedModifier);
};

struct LimitVelocityOverLifetimeModule : ParticleModule {
  bool separateAxes = false;
  MinMaxCurve limit = 1, limitX = 1, limitY = 1, limitZ = 1;
  ParticleSpace space = ParticleSpace::Local;
  float dampen = 0;  // The share of the excess speed that is lost in a thirtieth of a second.
  MinMaxCurve drag;
  bool multiplyDragByParticleSize = false, multiplyDragByParticleVelocity = false;

  FIELDS(LimitVelocityOverLifetimeModule, enabled, separateAxes, limit, limitX, limitY, limitZ, space, dampen, drag,
         multiplyDragByParticleSize, multiplyDragByParticleVelocity);
};

struct ForceOverLifetimeModule : ParticleModule {
  MinMaxCurve x, y, z;
  ParticleSpace space = ParticleSpace::Local;
  bool randomized = false;

  FIELDS(ForceOverLifetimeModule, enabled, x, y, z, space, randomized);
};

struct ColorOverLifetimeModule : ParticleModule {
  MinMaxGradient color;

  FIELDS(ColorOverLifetimeModule, enabled, color);
};

struct SizeOverLifetimeModule : ParticleModule {
  Vec2 Evaluate(float time, float chance) const;

  bool separateAxes = false;
  MinMaxCurve size = 1, x = 1, y = 1, z = 1;

  FIELDS(SizeOverLifetimeModule, enabled, separateAxes, size, x, y, z);
};

struct SizeBySpeedModule : SizeOverLifetimeModule {
  Vec2 range{0, 1};

  DERIVED_FIELDS(SizeBySpeedModule, SizeOverLifetimeModule, range);
};

// Degrees a second. Turning about x or y makes a particle flutter like a scrap of paper.
struct RotationOverLifetimeModule : ParticleModule {
  bool separateAxes = false;
  MinMaxCurve x, y, z;

  FIELDS(RotationOverLifetimeModule, enabled, separateAxes, x, y, z);
};

// Cuts the picture into frames, counted from the top left.
struct TextureSheetAnimationModule : ParticleModule {
  int mode = 0;
  int numTilesX = 1, numTilesY = 1;
  SheetAnimation animation = SheetAnimation::WholeSheet;
  SheetRowMode rowMode = SheetRowMode::Random;
  SheetTimeMode timeMode = SheetTimeMode::Lifetime;
  Vec2 speedRange{0, 1};
  MinMaxCurve frameOverTime = MinMaxCurve::Parse("0:0 1:1");
  float fps = 30;
  MinMaxCurve startFrame;
  int cycleCount = 1;
  int uvChannelMask = -1;

  FIELDS(TextureSheetAnimationModule, enabled, mode, numTilesX, numTilesY, animation, rowMode, timeMode, speedRange,
         frameOverTime, fps, startFrame, cycleCount, uvChannelMask);
};

// A fading tail behind each particle, as long as the way it goes in `lifetime`.
struct TrailsModule : ParticleModule {
  float lifetime = 0.2f;
  float width = 0.5f;  // Of the particle's.

  FIELDS(TrailsModule, enabled, lifetime, width);
};

struct RendererModule : ParticleModule {
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float cameraVelocityScale = 0, velocityScale = 0, lengthScale = 2, normalDirection = 1;
  ParticleSortMode sortMode = ParticleSortMode::None;
  float sortingFudge = 0;
  float minParticleSize = 0, maxParticleSize = 2;  // Shares of the view's height.
  ParticleAlignment alignment = ParticleAlignment::View;
  Vec3 flip{0};  // The share of particles that are mirrored.
  bool allowRoll = true;
  Vec3 pivot{0};
  unsigned renderingLayerMask = 1;
  int shadowCastingMode = 0;
  bool receiveShadows = false;
  float shadowBias = 0;
  int motionVectorGenerationMode = 0, lightProbeUsage = 0, reflectionProbeUsage = 0;

  FIELDS(RendererModule, renderMode, cameraVelocityScale, velocityScale, lengthScale, normalDirection, sortMode,
         sortingFudge, minParticleSize, maxParticleSize, alignment, flip, allowRoll, pivot, renderingLayerMask,
         shadowCastingMode, receiveShadows, shadowBias, motionVectorGenerationMode, lightProbeUsage,
         reflectionProbeUsage);
};

// Sets fields from "name=value; name=value". Throws EngineError for a name that the list lacks.
void SetFieldsFromList(const FieldList& fields, void* object, std::string_view list, FieldContext& context);

template <class T>
  requires HasFields<T> && std::derived_from<T, ParticleModule>
struct FieldTraits<T> {
  static void FromText(T& module, std::string_view text, FieldContext& context) {
    module.enabled = true;
    SetFieldsFromList(FieldsOf<T>(), &module, text, context);
  }
};

}  // namespace velmora

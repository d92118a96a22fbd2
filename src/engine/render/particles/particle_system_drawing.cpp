/*
 * Turns the live particles into quads for one camera. DrawShapes makes a world-space Billboard of
 * each particle, with the colour and size modules applied, puts the billboards in order, then adds
 * the tails and after them the pictures to the draw list. The particles are only read, so drawing
 * leaves the simulation as it was. The billboards point into the particle vector, which must not
 * change until the drawing ends.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/particles/soft_dot.h"

namespace velmora {
namespace {

// Starts at 100 to stay clear of the fixed purposes in the motion code, the highest of which is
// 42; a shared number would tie, say, a particle's tint to its drift.
enum Purpose : uint32_t { kTint = 100, kGrowth, kFrame, kRow, kFlipX, kFlipY };

// A particle as it shows in this frame, in the world.
struct Billboard {
  const Particle* particle;
  Vec3 center;
  Vec3 velocity;
  Vec2 size;
  Color color;
};

float SpeedOf(const Particle& particle) { return Length(particle.totalVelocity) / particle.unit; }

// The particle keeps its starting size and colour and only the copy is changed, so the curves
// multiply those afresh in each frame rather than piling up.
Billboard Show(const ParticleSystem& system, const Particle& particle, const Mat4& toWorld, const Camera& camera) {
  Billboard shown{&particle, MultiplyPoint(toWorld, particle.position), Vec3(toWorld * Vec4(particle.totalVelocity, 0)),
                  particle.size * Vec2(Length(Vec3(toWorld[0])), Length(Vec3(toWorld[1]))), particle.color};
  const float time = particle.Progress();
  if (system.colorOverLifetime.enabled) {
    shown.color = shown.color * system.colorOverLifetime.color.Evaluate(time, particle.Chance(kTint));
  }
  if (system.sizeOverLifetime.enabled) shown.size *= system.sizeOverLifetime.Evaluate(time, particle.Chance(kGrowth));
  if (const SizeBySpeedModule& module = system.sizeBySpeed; module.enabled) {
    shown.size *=
        module.Evaluate(InverseLerp(module.range.x, module.range.y, SpeedOf(particle)), particle.Chance(kGrowth));
  }

  const float view = camera.ViewHeightAt(camera.Orthographic() ? 0 : camera.DistanceTo(shown.center));
  // The limits are shares of the view's height at the particle. The longer side is clamped and
  // both are scaled alike, which keeps the proportions: with a view height of 1000 and a maximum
  // of 0.5, 800 by 400 becomes 500 by 250. A size of zero is left alone, as it would divide by
  // zero.
  if (const float longest = std::max(shown.size.x, shown.size.y); longest > 0) {
    shown.size *=
        Clamp(longest, view * system.renderer.minParticleSize, view * system.renderer.maxParticleSize) / longest;
  }
  return shown;
}

// Frames count along the rows from the top left, while v grows upwards, hence the row is taken off
// YMax. With 4 by 2 tiles, frame 5 is column 1 of row 1, the bottom row.
Rect SheetFrame(const TextureSheetAnimationModule& sheet, const Particle& particle, const Rect& whole) {
  const int columns = std::max(sheet.numTilesX, 1);
  const int rows = std::max(sheet.numTilesY, 1);
  const bool oneRow = sheet.animation == SheetAnimation::SingleRow;
  const int count = oneRow ? columns : columns * rows;
  const float chance = particle.Chance(kFrame);

  float frame = particle.age * sheet.fps;
  if (sheet.timeMode == SheetTimeMode::Lifetime) {
    frame = sheet.frameOverTime.Evaluate(Repeat(particle.Progress() * sheet.cycleCount, 1), chance) * count;
  } else if (sheet.timeMode == SheetTimeMode::Speed) {
    frame = InverseLerp(sheet.speedRange.x, sheet.speedRange.y, SpeedOf(particle)) * (count - 1);
  }
  // The modulo wraps what runs past the last frame: a lifetime curve at 1 gives `count`, which
  // shows frame 0 again.
  const int index = static_cast<int>(std::max(frame + sheet.startFrame.Evaluate(0, chance), 0.0f)) % count;
  const int row = oneRow && sheet.rowMode == SheetRowMode::Random ? particle.Chance(kRow) * rows : index / columns;
  const Vec2 size = whole.Size() / Vec2(columns, rows);
  return {whole.x + index % columns * size.x, whole.YMax() - (row + 1) * size.y, size.x, size.y};
}

void AddQuad(DrawList& list, Texture* texture, const Rect& uv, Vec3 center, Vec3 across, Vec3 up, Color top,
             Color bottom) {
  const Vec3 corner = center - (across + up) * 0.5f;
  list.AddQuad(texture,
               {Vertex{corner, uv.Min(), bottom}, Vertex{corner + up, {uv.x, uv.YMax()}, top},
                Vertex{corner + up + across, uv.Max(), top}, Vertex{corner + across, {uv.XMax(), uv.y}, bottom}});
}

// The top of a picture leads when it is drawn along its way.
void AddParticle(DrawList& list, Texture* texture, const Rect& uv, const Billboard& shown,
                 const RendererModule& settings, Quat facing) {
  const Particle& particle = *shown.particle;
  const bool stretched = settings.renderMode == ParticleRenderMode::Stretch;
  Vec2 size = shown.size;
  Vec3 angles = particle.rotation;
  if (stretched || settings.alignment == ParticleAlignment::Velocity) {
    // The velocity is first turned into the space of the picture, so the angle is the one seen
    // there; it replaces the particle's own rotation.
    angles = Vec3(0, 0, SignedAngle({0, 1}, Vec2(glm::inverse(facing) * shown.velocity)));
  }
  if (stretched) size.y = size.y * settings.lengthScale + Length(shown.velocity) * settings.velocityScale;
  if (particle.Chance(kFlipX) < settings.flip.x) size.x = -size.x;
  if (particle.Chance(kFlipY) < settings.flip.y) size.y = -size.y;

  const Quat turn = facing * FromEuler(angles);
  const Vec3 across = turn * Vec3(size.x, 0, 0);
  const Vec3 up = turn * Vec3(0, size.y, 0);
  AddQuad(list, texture, uv, shown.center + across * settings.pivot.x + up * settings.pivot.y, across, up, shown.color,
          shown.color);
}

void AddTail(DrawList& list, const Material* material, const Billboard& shown, const TrailsModule& trails,
             Vec3 viewAxis) {
  // Not the way really gone but a straight line back along the present velocity. The age caps it,
  // so a new tail grows from nothing: at speed 100 and a lifetime of 0.5, a particle of age 0.2
  // trails 20.
  const Vec3 length = shown.velocity * std::min(trails.lifetime, shown.particle->age);
  const Vec3 across = Normalized(glm::cross(length, viewAxis)) * shown.size.x * trails.width;
  const bool pictured = material && material->mainTexture;
  // The dot's middle row is a soft-edged band.
  AddQuad(list, pictured ? material->mainTexture.get() : SoftDot().texture.get(),
          pictured ? Rect{0, 0, 1, 1} : Rect{0, 0.5f, 1, 0}, shown.center - length * 0.5f, across, length, shown.color,
          shown.color.WithAlpha(0));
}

}  // namespace

void ParticleSystem::DrawShapes(DrawList& list, const Camera& camera) {
  if (_particles.empty()) return;
  const Mat4 toWorld = InWorld() ? Mat4(1) : EmitterToWorld();
  std::vector<Billboard> billboards;
  billboards.reserve(_particles.size());
  for (const Particle& particle : _particles) billboards.push_back(Show(*this, particle, toWorld, camera));
  // Particles are kept in order of birth, and later quads cover earlier ones.
  if (renderer.sortMode == ParticleSortMode::OldestInFront) std::ranges::reverse(billboards);
  if (renderer.sortMode == ParticleSortMode::Distance) {
    // Farthest first; the stable sort keeps the order of birth among equals, so they do not swap
    // between frames.
    std::ranges::stable_sort(billboards, {}, [&](const Billboard& shown) { return -camera.DistanceTo(shown.center); });
  }

  list.SetTransform(Mat4(1));
  if (trails.enabled) {
    if (trailMaterial) list.SetMaterial(trailMaterial.get());
    const Vec3 viewAxis = camera.OwnNode().Forward();
    for (const Billboard& shown : billboards) AddTail(list, trailMaterial.get(), shown, trails, viewAxis);
    // Else the pictures below would use the trail's material.
    if (trailMaterial) list.SetMaterial(SharedMaterial().get());
  }
  if (renderer.renderMode == ParticleRenderMode::None) return;

  Quat facing = camera.OwnNode().Rotation();
  if (renderer.alignment == ParticleAlignment::World) facing = kNoRotation;
  if (renderer.alignment == ParticleAlignment::Local) facing = OwnNode().Rotation();
  Texture* texture = sprite ? sprite->texture.get() : MaterialTexture() ? MaterialTexture() : SoftDot().texture.get();
  const Rect whole = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  for (const Billboard& shown : billboards) {
    const Rect uv = textureSheetAnimation.enabled ? SheetFrame(textureSheetAnimation, *shown.particle, whole) : whole;
    AddParticle(list, texture, uv, shown, renderer, facing);
  }
}

}  // namespace velmora

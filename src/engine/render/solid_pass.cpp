/*
 * Gathers the enabled solid renderers that a camera sees into flat lists of instances, with
 * batches that mark ranges of them. Collect groups the renderers by mesh and lays out first the
 * lit things, then the outlines mesh by mesh, then the shadows. `instances` and `meshes` grow in
 * step, so one index serves both, and TriangleCount relies on that.
 */
#include "engine/render/solid_pass.h"

#include <algorithm>
#include <map>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/solid_renderer.h"

namespace velmora {
namespace {

// A shadow as wide as this share of the thing's footprint, fading out over this height above the floor.
constexpr float kShadowWidth = 0.62f;
constexpr float kShadowFadeHeight = 1.6f;

bool IsOutlined(const Material& material) { return material.GetShader().outlined; }

}  // namespace

// The lists are emptied first, so one pass can be collected again and again. It keeps plain
// pointers to meshes and lighting, good only while their owners keep them.
void SolidPass::Collect(const Camera& camera) {
  worldToClip = camera.WorldToClip();
  instances.clear();
  meshes.clear();
  batches.clear();
  lighting = SolidLighting::Current();
  const float floor = lighting ? lighting->floorHeight : 0;

  // Each mesh in the order in which its first renderer was enabled.
  std::vector<const SolidMesh*> order;
  // Sorted by address, so it serves for lookup alone; walking it would make the drawing order
  // depend on where meshes lie in memory.
  std::map<const SolidMesh*, std::vector<SolidRenderer*>> byMesh;
  for (SolidRenderer* renderer : SolidRenderer::All()) {
    const Node& node = renderer->OwnNode();
    // A renderer without a mesh has to drop out here, as the steps below read its mesh unchecked.
    if (!renderer->Mesh() || !camera.SeesLayer(node.Layer()) || node.IsDoomed()) continue;
    auto& group = byMesh[renderer->Mesh().get()];
    if (group.empty()) order.push_back(renderer->Mesh().get());
    group.push_back(renderer);
  }

  std::vector<Instance> shadows;
  struct Outlined {
    const SolidMesh* mesh;
    std::vector<Instance> instances;
  };
  std::vector<Outlined> outlines;
  for (const SolidMesh* mesh : order) {
    const std::vector<SolidRenderer*>& group = byMesh[mesh];
    std::vector<Instance> outlined;
    for (SolidRenderer* renderer : group) {
      const Node& node = renderer->OwnNode();
      MaterialProperties values;
      if (const MaterialPtr& material = renderer->SharedMaterial()) values.Override(*material);
      // Applied after the material, so that the renderer's own values win over shared ones.
      values.Override(renderer->PropertyBlock());
      Instance instance;
      instance.model = node.LocalToWorld();
      instance.tint = values.HasProperty("_Color") ? values.GetVector("_Color") : Vec4(1);
      instance.look = {values.HasProperty("_Saturation") ? values.GetFloat("_Saturation") : 1,
                       values.HasProperty("_Contrast") ? values.GetFloat("_Contrast") : 1,
                       values.GetFloat("_OutlineSize"), renderer->CastsShadow() ? 1.f : 0.f};
      instance.outline = values.GetVector("_OutlineColor");
      instance.order = renderer->EnabledOrder();
      instances.push_back(instance);
      meshes.push_back(mesh);
      // An outline of no size would add a hull that does not stand out from the surface, so it is
      // left out.
      if (renderer->SharedMaterial() && IsOutlined(*renderer->SharedMaterial()) && instance.look.z > 0) {
        outlined.push_back(instance);
      }
      if (renderer->CastsShadow()) {
        const Vec3 center = Vec3(instance.model * Vec4(mesh->bounds.center, 1));
        // The w of 0 keeps the node's position out of the size, and the absolute value drops the
        // signs that a turn brings: a half turn about y negates x and z.
        const Vec3 size = glm::abs(Vec3(instance.model * Vec4(mesh->bounds.size, 0)));
        const float bottom = center.y - size.y / 2 - floor;
        // With the floor at 0, a centre at 1 and a height of 1.2, the bottom is at 0.4 and the
        // strength 0.75. From 1.6 up there is no shadow; a bottom sunk below the floor gives the
        // full 1.
        const float strength = 1 - Clamp01(bottom / kShadowFadeHeight);
        if (strength > 0) {
          Instance shadow;
          // A shadow has no real matrix: its first column carries the place on the floor and, in
          // w, the width. A thing 2 by 1 across gets 0.62 * 2 = 1.24.
          shadow.model[0] = Vec4(center.x, floor, center.z, kShadowWidth * std::max(size.x, size.z));
          shadow.tint = Vec4(0, 0, 0, strength);
          shadows.push_back(shadow);
        }
      }
    }
    if (!outlined.empty()) outlines.push_back({mesh, std::move(outlined)});
  }
  // One batch spans all the lit instances, whatever their meshes, so it must be made before any
  // others are appended.
  if (!instances.empty()) batches.push_back({nullptr, Kind::Lit, 0, static_cast<int>(instances.size())});
  const auto add = [&](const SolidMesh* mesh, Kind kind, const std::vector<Instance>& more) {
    // `first` is the size before the append, so the batch has to be recorded before its instances
    // go in.
    batches.push_back({mesh, kind, static_cast<int>(instances.size()), static_cast<int>(more.size())});
    instances.insert(instances.end(), more.begin(), more.end());
    meshes.insert(meshes.end(), more.size(), mesh);
  };
  for (const auto& [mesh, outlined] : outlines) add(mesh, Kind::Outline, outlined);
  if (!shadows.empty()) add(nullptr, Kind::Shadow, shadows);
}

int SolidPass::TriangleCount(const Batch& batch) const {
  // Shadows have null in `meshes`, so they must not reach the loop below; each counts as two
  // triangles.
  if (batch.kind == Kind::Shadow) return 2 * batch.count;
  int triangles = 0;
  for (int i = batch.first; i < batch.first + batch.count; ++i) triangles += meshes[i]->TriangleCount();
  return triangles;
}

}  // namespace velmora

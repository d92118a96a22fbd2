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

void SolidPass::Collect(const Camera& camera) {
  worldToClip = camera.WorldToClip();
  instances.clear();
  batches.clear();
  lighting = SolidLighting::Current();
  const float floor = lighting ? lighting->floorHeight : 0;

  // Each mesh in the order in which its first renderer was enabled.
  std::vector<const SolidMesh*> meshes;
  std::map<const SolidMesh*, std::vector<SolidRenderer*>> byMesh;
  for (SolidRenderer* renderer : SolidRenderer::All()) {
    if (!renderer->Mesh() || !camera.SeesLayer(renderer->OwnNode().Layer())) continue;
    auto& group = byMesh[renderer->Mesh().get()];
    if (group.empty()) meshes.push_back(renderer->Mesh().get());
    group.push_back(renderer);
  }

  std::vector<Instance> shadows;
  for (const SolidMesh* mesh : meshes) {
    const std::vector<SolidRenderer*>& group = byMesh[mesh];
    const int first = static_cast<int>(instances.size());
    std::vector<Instance> outlined;
    for (SolidRenderer* renderer : group) {
      const Node& node = renderer->OwnNode();
      MaterialProperties values;
      if (const MaterialPtr& material = renderer->SharedMaterial()) values.Override(*material);
      values.Override(renderer->PropertyBlock());
      Instance instance;
      instance.model = node.LocalToWorld();
      instance.tint = values.HasProperty("_Color") ? values.GetVector("_Color") : Vec4(1);
      instance.look = {values.HasProperty("_Saturation") ? values.GetFloat("_Saturation") : 1,
                       values.HasProperty("_Contrast") ? values.GetFloat("_Contrast") : 1,
                       values.GetFloat("_OutlineSize"), renderer->CastsShadow() ? 1.f : 0.f};
      instance.outline = values.GetVector("_OutlineColor");
      instances.push_back(instance);
      if (renderer->SharedMaterial() && IsOutlined(*renderer->SharedMaterial()) && instance.look.z > 0) {
        outlined.push_back(instance);
      }
      if (renderer->CastsShadow()) {
        const Vec3 center = Vec3(instance.model * Vec4(mesh->bounds.center, 1));
        const Vec3 size = glm::abs(Vec3(instance.model * Vec4(mesh->bounds.size, 0)));
        const float bottom = center.y - size.y / 2 - floor;
        const float strength = 1 - Clamp01(bottom / kShadowFadeHeight);
        if (strength > 0) {
          Instance shadow;
          shadow.model[0] = Vec4(center.x, floor, center.z, kShadowWidth * std::max(size.x, size.z));
          shadow.tint = Vec4(0, 0, 0, strength);
          shadows.push_back(shadow);
        }
      }
    }
    batches.push_back({mesh, Kind::Lit, first, static_cast<int>(group.size())});
    if (!outlined.empty()) {
      batches.push_back({mesh, Kind::Outline, static_cast<int>(instances.size()), static_cast<int>(outlined.size())});
      instances.insert(instances.end(), outlined.begin(), outlined.end());
    }
  }
  if (!shadows.empty()) {
    batches.push_back({nullptr, Kind::Shadow, static_cast<int>(instances.size()), static_cast<int>(shadows.size())});
    instances.insert(instances.end(), shadows.begin(), shadows.end());
  }
}

}  // namespace velmora

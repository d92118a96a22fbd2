#include "engine/assets/asset_kinds.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/particles/trail_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/solid_mesh.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/world_text.h"

namespace velmora {

void RegisterRenderComponents() {
  RegisterComponents<Camera, SortingGroup, SpriteRenderer, SpriteMask, MeshRenderer, WorldText, ParticleSystem,
                     TrailRenderer, SolidRenderer, SolidLighting>();
  // A mesh and its printed picture are plain data until drawn, so a load in the background decodes them anywhere.
  AssetKinds::Register<SolidMesh>("mesh", &SolidMesh::Decode, /*decodesOnAnyThread=*/true);
  AssetKinds::Register<Material>("material", [](AssetData data) { return Material::Parse(data.bytes); });
}

}  // namespace velmora

#include "engine/assets/asset_kinds.h"
#include "engine/assets/sheet_data.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/solid_mesh.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

SpriteAtlasPtr DecodeAtlas(AssetData data) {
  SheetData sheet = SheetData::Decode(std::move(data.bytes));
  return std::make_shared<SpriteAtlas>(std::move(data.name), std::move(sheet), std::move(data.origin));
}

std::shared_ptr<Sprite> DecodeSprite(AssetData data) { return DecodeAtlas(std::move(data))->Sprites().at(0); }

TexturePtr DecodeTexture(AssetData data) { return DecodeSprite(std::move(data))->texture; }

}  // namespace

void RegisterPictureKinds() {
  // Pictures are read whole and decoded only once they are shown, so a load in the background may read them anywhere.
  AssetKinds::Register("atlas", DecodeAtlas, /*decodesOnAnyThread=*/true);
  AssetKinds::Register("picture", DecodeSprite, /*decodesOnAnyThread=*/true);
  AssetKinds::Register("picture", DecodeTexture, /*decodesOnAnyThread=*/true);
}

void RegisterRenderComponents() {
  RegisterComponents<Camera, SortingGroup, SpriteRenderer, SpriteMask, MeshRenderer, SolidRenderer, SolidLighting>();
  // A mesh and its printed picture are plain data until drawn, so a load in the background decodes them anywhere.
  AssetKinds::Register<SolidMesh>("mesh", &SolidMesh::Decode, /*decodesOnAnyThread=*/true);
  AssetKinds::Register<Material>("material", [](AssetData data) { return Material::Parse(data.bytes); });
  // A hold lasts until a frame count, which a reset starts again from the first: the next game would find its screen
  // held for as many frames as the one before had run.
  Engine& engine = Engine::Instance();
  if (!engine.wasReset.Contains(&Rendering::EndScreenHold)) engine.wasReset += &Rendering::EndScreenHold;
}

}  // namespace velmora

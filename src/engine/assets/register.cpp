#include "engine/assets/asset_kinds.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/layout/layout.h"

namespace velmora {
namespace {

SpriteAtlasPtr DecodeAtlas(AssetData data) {
  SheetData sheet = SheetData::Decode(data.bytes);
  // The pages hold their own copies of what they need.
  std::string().swap(data.bytes);
  return std::make_shared<SpriteAtlas>(std::move(data.name), std::move(sheet), std::move(data.origin));
}

std::shared_ptr<Sprite> DecodeSprite(AssetData data) { return DecodeAtlas(std::move(data))->Sprites().at(0); }

TexturePtr DecodeTexture(AssetData data) { return DecodeSprite(std::move(data))->texture; }

LayoutPtr DecodeLayout(AssetData data) { return std::make_shared<Layout>(LayoutData::Decode(data.bytes)); }

}  // namespace

void RegisterAssetKinds() {
  // Pictures are read whole and decoded only once they are shown, so a load in the background may read them anywhere.
  AssetKinds::Register("atlas", DecodeAtlas, /*decodesOnAnyThread=*/true);
  AssetKinds::Register("picture", DecodeSprite, /*decodesOnAnyThread=*/true);
  AssetKinds::Register("picture", DecodeTexture, /*decodesOnAnyThread=*/true);
  AssetKinds::Register("layout", DecodeLayout);
}

}  // namespace velmora

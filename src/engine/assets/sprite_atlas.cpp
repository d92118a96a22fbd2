/*
 * Builds sprites and their textures from a decoded sheet, and can read either back from the asset
 * they came from. The constructor judges opacity, then hands each page's picture to a texture,
 * then cuts the sprites out of those textures and indexes them by key. With an origin, each
 * texture also gets a way to fetch its picture again later, and each sprite keeps the origin.
 */
#include "engine/assets/sprite_atlas.h"

#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "engine/render/block_picture.h"

namespace velmora {
namespace {

// A page's file, read again with the rest of the atlas. Empty, and an engine error, when it no longer reads as it did.
Texture::Source PageAgain(std::shared_ptr<const AssetOrigin> origin, size_t index, int width, int height) {
  // The size is captured with the index because a changed atlas may still have a page at that
  // index whose regions no longer match.
  return [origin = std::move(origin), index, width, height]() -> std::string {
    try {
      SheetData sheet = SheetData::Decode(origin->Read());
      if (index < sheet.pages.size() && sheet.pages[index].width == width && sheet.pages[index].height == height) {
        return std::move(sheet.pages[index].picture);
      }
      EngineErrors::Report("The atlas {} no longer has its page {}", origin->Name(), index);
    } catch (const std::exception& error) {
      EngineErrors::Report("The atlas {} cannot be read again: {}", origin->Name(), error.what());
    }
    return {};
  };
}

// Whether a region of a page in blocks is wholly opaque, with the pixels just beyond its edge that filtering reaches.
bool Opaque(const std::optional<BlockPicture>& page, const SheetData::Region& region) {
  if (!page) return false;
  // Regions count rows from the top, the block picture from the bottom. On a page 256 high, a
  // region at y 16 and 40 high has bottom 200, so rows 199 to 241 are asked about.
  const int bottom = page->height - region.y - region.height;
  return page->OpaqueWithin(region.x - 1, bottom - 1, region.x + region.width + 1, bottom + region.height + 1);
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, SheetData sheet, std::shared_ptr<const AssetOrigin> origin)
    : _name(std::move(name)) {
  // Told while the pages' bytes are at hand: a sprite with a clear pixel stops the look at once.
  std::vector<char> opaque(sheet.regions.size(), 0);
  {
    // Must come before the loop that makes the textures, since that moves each picture out of the
    // sheet.
    std::vector<std::optional<BlockPicture>> blocks;
    for (const SheetData::Page& page : sheet.pages) blocks.push_back(BlockPicture::Parse(page.picture));
    for (size_t i = 0; i < sheet.regions.size(); ++i)
      opaque[i] = Opaque(blocks[sheet.regions[i].page], sheet.regions[i]);
  }
  std::vector<TexturePtr>& pages = _pages;
  for (SheetData::Page& page : sheet.pages) {
    // The page is not in the list yet, so the list's size is its index.
    Texture::Source again = origin ? PageAgain(origin, pages.size(), page.width, page.height) : nullptr;
    pages.push_back(Texture::FromFile(_name, page.width, page.height, std::move(page.picture), std::move(again)));
  }
  for (size_t i = 0; i < sheet.regions.size(); ++i) {
    const SheetData::Region& region = sheet.regions[i];
    auto sprite = Sprite::FromRegion(region.name, pages[region.page], region.x, region.y, region.width, region.height);
    sprite->size = region.size;
    sprite->pivot = region.pivot;
    sprite->border = region.border;
    sprite->opaque = opaque[i] != 0;
    sprite->origin = origin;
    // The sprite is not in the list yet, so the size is its index. When two names give the same
    // key, emplace keeps the first: the later sprite is listed but not found by name.
    _indexOfName.emplace(Assets::Key(region.name), _sprites.size());
    _sprites.push_back(std::move(sprite));
  }
}

std::shared_ptr<Sprite> SpriteAtlas::ReadSpriteAgain(const std::shared_ptr<const AssetOrigin>& origin,
                                                     std::string_view name) {
  std::shared_ptr<Sprite> sprite;
  try {
    // Builds the whole atlas again for one sprite, which outlives the temporary through its shared
    // pointer.
    sprite = SpriteAtlas(origin->Name(), SheetData::Decode(origin->Read()), origin).GetSprite(name);
  } catch (const std::exception& error) {
    EngineErrors::Report("The atlas {} cannot be read again: {}", origin->Name(), error.what());
    return nullptr;
  }
  if (!sprite) EngineErrors::Report("The atlas {} no longer has the sprite {}", origin->Name(), name);
  return sprite;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const auto found = _indexOfName.find(Assets::Key(name));
  return found == _indexOfName.end() ? nullptr : _sprites[found->second];
}

size_t SpriteAtlas::LetPagesGo() const {
  size_t bytes = 0;
  for (const TexturePtr& page : _pages) {
    // Measured before the release, and counted only for pages that do let go.
    const size_t held = page->HeldFileBytes();
    if (page->LetFileGo()) bytes += held;
  }
  return bytes;
}

}  // namespace velmora

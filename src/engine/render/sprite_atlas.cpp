#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "engine/render/block_picture.h"

namespace velmora {
namespace {

// A page's file, read again with the rest of the atlas. Empty, and an engine error, when it no longer reads as it did.
Texture::Source PageAgain(std::shared_ptr<const AssetOrigin> origin, size_t index, int width, int height) {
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
  const int bottom = page->height - region.y - region.height;
  return page->OpaqueWithin(region.x - 1, bottom - 1, region.x + region.width + 1, bottom + region.height + 1);
}

// Whether the middle of a region of a page in blocks, within its border, is wholly opaque, with the pixels just beyond
// it that filtering reaches.
bool OpaqueMiddle(const std::optional<BlockPicture>& page, const SheetData::Region& region) {
  const Vec4& border = region.border;
  if (!page || border == Vec4(0) || region.size.x <= 0 || region.size.y <= 0) return false;
  // The border is in design pixels, and the region in the page's.
  const float across = static_cast<float>(region.width) / region.size.x;
  const float up = static_cast<float>(region.height) / region.size.y;
  const int bottom = page->height - region.y - region.height;
  const float left = static_cast<float>(region.x) + border[0] * across;
  const float right = static_cast<float>(region.x + region.width) - border[2] * across;
  const float low = static_cast<float>(bottom) + border[1] * up;
  const float high = static_cast<float>(bottom + region.height) - border[3] * up;
  if (right <= left || high <= low) return false;
  return page->OpaqueWithin(static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(low)) - 1,
                            static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(high)) + 1);
}

// Where a region of a page in blocks shows, with the pixel beyond its edge that filtering reaches; null for a small
// one, or one with few clear blocks, whose box is as good.
std::shared_ptr<const SpriteCover> CoverOf(const std::optional<BlockPicture>& page, const SheetData::Region& region) {
  constexpr int kSmallest = 64;
  if (!page || region.width < kSmallest || region.height < kSmallest) return nullptr;
  const int bottom = page->height - region.y - region.height;
  const int blocksAcross = (page->width + 3) / 4, blocksUp = (page->height + 3) / 4;
  SpriteCover cover;
  cover.left = std::max(0, (region.x - 1) / 4);
  cover.bottom = std::max(0, (bottom - 1) / 4);
  cover.across = std::min(blocksAcross, (region.x + region.width) / 4 + 1) - cover.left;
  cover.up = std::min(blocksUp, (bottom + region.height) / 4 + 1) - cover.bottom;
  if (cover.across <= 0 || cover.up <= 0) return nullptr;
  const size_t row = static_cast<size_t>(cover.across) + 1;
  cover.shown.assign(row * (cover.up + 1), 0);
  cover.opaque.assign(row * (cover.up + 1), 0);
  uint32_t clear = 0, opaqueBlocks = 0;
  for (int y = 0; y < cover.up; ++y) {
    uint32_t shownInRow = 0, opaqueInRow = 0;
    for (int x = 0; x < cover.across; ++x) {
      const int across = (cover.left + x) * 4, up = (cover.bottom + y) * 4;
      const bool shows = !page->ClearBlock(cover.left + x, cover.bottom + y);
      // Only a block wholly within the region, which holds none of its neighbours' pixels.
      const bool within = across >= region.x && across + 4 <= region.x + region.width && up >= bottom &&
                          up + 4 <= bottom + region.height;
      const bool opaque = shows && within && page->OpaqueWithin(across, up, across + 4, up + 4);
      shownInRow += shows;
      clear += !shows;
      opaqueInRow += opaque;
      opaqueBlocks += opaque;
      cover.shown[(y + 1) * row + x + 1] = cover.shown[y * row + x + 1] + shownInRow;
      cover.opaque[(y + 1) * row + x + 1] = cover.opaque[y * row + x + 1] + opaqueInRow;
    }
  }
  if (opaqueBlocks == 0) cover.opaque.clear();
  // Below a quarter clear, the boxes that it would give hardly differ from the sprite's own.
  if (clear * 4 < static_cast<uint32_t>(cover.across * cover.up)) return nullptr;
  return std::make_shared<const SpriteCover>(std::move(cover));
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, SheetData sheet, std::shared_ptr<const AssetOrigin> origin)
    : _name(std::move(name)) {
  // Told while the pages' bytes are at hand: a sprite with a clear pixel stops the look at once.
  std::vector<char> opaque(sheet.regions.size(), 0), opaqueMiddle(sheet.regions.size(), 0);
  std::vector<std::shared_ptr<const SpriteCover>> covers(sheet.regions.size());
  {
    std::vector<std::optional<BlockPicture>> blocks;
    for (const SheetData::Page& page : sheet.pages) blocks.push_back(BlockPicture::Parse(page.picture));
    for (size_t i = 0; i < sheet.regions.size(); ++i) {
      const std::optional<BlockPicture>& page = blocks[sheet.regions[i].page];
      opaque[i] = Opaque(page, sheet.regions[i]);
      opaqueMiddle[i] = !opaque[i] && OpaqueMiddle(page, sheet.regions[i]);
      if (!opaque[i]) covers[i] = CoverOf(page, sheet.regions[i]);
    }
  }
  std::vector<TexturePtr>& pages = _pages;
  for (SheetData::Page& page : sheet.pages) {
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
    sprite->opaqueMiddle = opaqueMiddle[i] != 0;
    sprite->cover = std::move(covers[i]);
    sprite->origin = origin;
    _indexOfName.emplace(Assets::Key(region.name), _sprites.size());
    _sprites.push_back(std::move(sprite));
  }
}

std::shared_ptr<Sprite> SpriteAtlas::ReadSpriteAgain(const std::shared_ptr<const AssetOrigin>& origin,
                                                     std::string_view name) {
  std::shared_ptr<Sprite> sprite;
  try {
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
    const size_t held = page->HeldFileBytes();
    if (page->LetFileGo()) bytes += held;
  }
  return bytes;
}

}  // namespace velmora

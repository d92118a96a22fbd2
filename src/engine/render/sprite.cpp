/*
 * Makes sprites from whole textures or parts of atlas pages, and answers whether a box of page
 * pixels shows or is opaque. The cover's questions are answered from running counts at block
 * corners, with four lookups however large the box.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/assets.h"

namespace velmora {

SpritePtr Sprite::FromTexture(TexturePtr texture, Vec2 pivot, float pixelsPerUnit) {
  auto sprite = FromRegion(texture->Name(), texture, 0, 0, texture->Width(), texture->Height());
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromRegion(std::string name, TexturePtr page, int x, int y, int width, int height,
                                           float density) {
  // Read before `page` is moved from below.
  const Vec2 pageSize = page->Size();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->texture = std::move(page);
  // The region is counted from the page's top but uv from its bottom: on a page 100 high, y 10 and
  // height 20 put the lower edge at 1 - 0.3 = 0.7.
  sprite->uv = Rect(x / pageSize.x, 1 - (y + height) / pageSize.y, width / pageSize.x, height / pageSize.y);
  sprite->size = Vec2(width, height) / density;
  return sprite;
}

bool SpriteCover::ShowsWithin(float left, float bottom, float right, float top) const {
  // The blocks that hold those pixels, within the sprite's.
  const auto blocks = [](float low, float high, int first, int count) {
    // Gives a half-open range: pixels 44 to 50 touch blocks 11 and 12, so with a first block of 10
    // it is 1 to 3. Clamping drops what lies beyond the sprite, where nothing shows.
    return std::pair(std::clamp(static_cast<int>(std::floor(low / 4)) - first, 0, count),
                     std::clamp(static_cast<int>(std::floor(high / 4)) - first + 1, 0, count));
  };
  const auto [x0, x1] = blocks(left, right, this->left, across);
  const auto [y0, y1] = blocks(bottom, top, this->bottom, up);
  if (x0 >= x1 || y0 >= y1) return false;
  const auto sum = [&](int x, int y) { return shown[static_cast<size_t>(y) * (across + 1) + x]; };
  // The unsigned differences may wrap midway, but the total comes out right.
  return sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) > 0;
}

bool SpriteCover::OpaqueWithin(float left, float bottom, float right, float top) const {
  if (opaque.empty()) return false;
  const int x0 = static_cast<int>(std::floor(left / 4)) - this->left,
            x1 = static_cast<int>(std::floor(right / 4)) - this->left + 1;
  const int y0 = static_cast<int>(std::floor(bottom / 4)) - this->bottom,
            y1 = static_cast<int>(std::floor(top / 4)) - this->bottom + 1;
  // Not clamped as in ShowsWithin: a box that reaches past the counted blocks cannot be called
  // opaque.
  if (x0 < 0 || y0 < 0 || x1 > across || y1 > up || x0 >= x1 || y0 >= y1) return false;
  const auto sum = [&](int x, int y) { return opaque[static_cast<size_t>(y) * (across + 1) + x]; };
  // Every block has to count: a box of 2 by 3 blocks needs 6.
  return sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) == static_cast<uint32_t>((x1 - x0) * (y1 - y0));
}

Rect Sprite::Bounds() const {
  const Vec2 extent = size / pixelsPerUnit;
  // A 200 by 100 sprite at 100 pixels per unit with a central pivot starts at (-1, -0.5) and
  // measures 2 by 1.
  return Rect(-pivot.x * extent.x, -pivot.y * extent.y, extent.x, extent.y);
}

void FieldTraits<SpritePtr>::FromText(SpritePtr& sprite, std::string_view reference, FieldContext&) {
  sprite = reference.empty() ? nullptr : Assets::Find<Sprite>(reference);
}

}  // namespace velmora

#include "engine/render/sprite.h"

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
  const Vec2 pageSize = page->Size();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->texture = std::move(page);
  sprite->uv = Rect(x / pageSize.x, 1 - (y + height) / pageSize.y, width / pageSize.x, height / pageSize.y);
  sprite->size = Vec2(width, height) / density;
  return sprite;
}

Rect Sprite::Bounds() const {
  const Vec2 extent = size / pixelsPerUnit;
  return Rect(-pivot.x * extent.x, -pivot.y * extent.y, extent.x, extent.y);
}

void FieldTraits<SpritePtr>::FromText(SpritePtr& sprite, std::string_view reference, FieldContext&) {
  sprite = reference.empty() ? nullptr : Assets::Find<Sprite>(reference);
}

}  // namespace velmora

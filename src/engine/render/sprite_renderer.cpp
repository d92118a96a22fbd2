/*
 * Turns sprites into entries of a draw list: one quad, a sliced one or a grid of tiles, placed so
 * that the pivot falls on the node. A sprite that interacts with masks first has the shapes of the
 * masks that act on it drawn between BeginMask and EndMask, then itself, then pops the mask. The
 * masks come from a list that all renderers share, which masks join and leave as they are enabled
 * and disabled.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/render/draw_list.h"

namespace velmora {
namespace {

std::vector<const SpriteMask*> enabledMasks;

}  // namespace

Vec2 SpriteRenderer::Size() const {
  return _sprite && _drawMode == SpriteDrawMode::Simple ? _sprite->Bounds().Size() : _size;
}

// A flipped side has a negative length.
Rect SpriteRenderer::LocalRect() const {
  // The pivot offset takes the same sign as the side, so a flip turns the sprite about its pivot:
  // 2 wide with pivot 0.25, it spans -0.5 to 1.5, and flipped 0.5 to -1.5. Needs a sprite, which
  // callers check.
  const Vec2 size = Size() * Vec2(_flipX ? -1 : 1, _flipY ? -1 : 1);
  return {-_sprite->pivot.x * size.x, -_sprite->pivot.y * size.y, size.x, size.y};
}

Bounds SpriteRenderer::LocalBounds() const {
  // The unflipped Size() keeps the extents from turning negative.
  return _sprite ? Bounds{ToVec3(LocalRect().Center()), ToVec3(Size())} : Bounds{};
}

void SpriteRenderer::DrawShapes(DrawList& list, const Camera&) {
  if (!_sprite) return;
  if (_maskInteraction == MaskInteraction::None) return DrawSprite(list);

  list.BeginMask();
  SpriteMask::DrawAllFor(*this, list);
  list.EndMask(_maskInteraction == MaskInteraction::VisibleOutside);
  // DrawAllFor leaves the transform of the last mask it drew in the list.
  list.SetTransform(OwnNode().LocalToWorld());
  DrawSprite(list);
  list.PopMask();
}

void SpriteRenderer::DrawSprite(DrawList& list) const {
  switch (_drawMode) {
    case SpriteDrawMode::Simple: return list.AddSprite(*_sprite, LocalRect(), _color);
    case SpriteDrawMode::Sliced: return list.AddSliced(*_sprite, LocalRect(), _color, 1 / _sprite->pixelsPerUnit);
    case SpriteDrawMode::Tiled: return DrawTiles(list, LocalRect());
  }
}

void SpriteRenderer::DrawTiles(DrawList& list, const Rect& rect) const {
  if (_sprite->Bounds().Empty() || _size.x <= 0 || _size.y <= 0) return;
  // May be fractional: a size of 2.5 over a sprite 1 wide gives three columns, the last with
  // `part` 0.5, which cuts both its quad and its texture coordinates.
  const Vec2 tiles = _size / _sprite->Bounds().Size();
  const Vec2 step = rect.Size() / tiles;
  const Rect& uv = _sprite->uv;
  for (int row = 0; row < tiles.y; ++row) {
    for (int column = 0; column < tiles.x; ++column) {
      const Vec2 part = glm::min(tiles - Vec2(column, row), Vec2(1));
      list.AddQuad(_sprite->texture.get(),
                   {rect.x + column * step.x, rect.y + row * step.y, step.x * part.x, step.y * part.y},
                   {uv.x, uv.y, uv.width * part.x, uv.height * part.y}, _color);
    }
  }
}

void SpriteMask::DrawAllFor(const SpriteRenderer& renderer, DrawList& list) {
  for (const SpriteMask* mask : enabledMasks) {
    if (!mask->ActsOn(renderer)) continue;
    list.SetTransform(mask->OwnNode().LocalToWorld());
    list.AddSprite(*mask->_sprite, mask->_sprite->Bounds(), Color::White());
  }
}

void SpriteMask::SetRange(int back, int front) {
  _customRange = true;
  _backOrder = back;
  _frontOrder = front;
}

bool SpriteMask::ActsOn(const SpriteRenderer& renderer) const {
  if (!_sprite) return false;
  // The back order is excluded and the front one included: a range of 2 to 5 takes orders 3, 4 and
  // 5.
  if (_customRange && (renderer.SortingOrder() <= _backOrder || renderer.SortingOrder() > _frontOrder)) return false;
  const SortingGroup* group = SortingGroup::Around(&OwnNode());
  return !group || renderer.OwnNode().IsChildOf(&group->OwnNode());
}

void SpriteMask::OnEnable() { enabledMasks.push_back(this); }

void SpriteMask::OnDisable() { std::erase(enabledMasks, this); }

}  // namespace velmora

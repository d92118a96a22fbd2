/*
 * Draws sprites and textures over rectangles: fitted, cropped, sliced, partly filled or shaded
 * from bottom to top. Image::Draw leaves the simple cases to the draw list and cuts the others
 * into patches, which PatchPen draws through a window. A switched-off image can also let its
 * sprite go, keeping a weak pointer, a reference and an origin, and TakeSpriteBack restores it
 * from these before drawing or measuring. RawImage does without all this and stretches part of a
 * texture.
 */
#include "engine/canvas/image.h"

#include <fmt/format.h>

#include <array>

#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

constexpr Rect kWholeTexture{0, 0, 1, 1};

// A rectangle with the part of the texture that is stretched over it.
struct Patch {
  // In a patch from 0 to 200 with uv from 0.25 to 0.75, the point 50 is a quarter of the way and
  // gets 0.375. The rectangle must not be empty, as its size divides.
  Vec2 UvAt(Vec2 point) const { return uv.Min() + (point - rect.Min()) / rect.Size() * uv.Size(); }

  Rect rect;
  Rect uv;
};

// Draws pieces of patches, coloured by their height in the image.
class PatchPen {
 public:
  PatchPen(const GraphicDraw& draw, Texture* texture, Color bottom) : _draw(draw), _texture(texture), _bottom(bottom) {}

  void DrawWithin(const Patch& patch, const Rect& window) const {
    // Corners of the cut part still take their uv from the whole patch, so the picture is cropped
    // and not squeezed.
    const Rect part = patch.rect.Intersection(window);
    if (part.Empty()) return;
    _draw.list.AddQuad(_texture, {VertexAt(patch, part.Min()), VertexAt(patch, {part.XMin(), part.YMax()}),
                                  VertexAt(patch, part.Max()), VertexAt(patch, {part.XMax(), part.YMin()})});
  }

  // A fan from the centre, with a blade for each eighth of the turn.
  void DrawSweep(const Patch& patch, float turns, bool clockwise) const {
    // With eighths every corner of the rectangle falls on the edge between two blades, so no blade
    // cuts a corner off. A sweep of 0.3 turns draws two full blades and one from 0.25 to 0.3.
    constexpr int kBlades = 8;
    constexpr std::array<uint16_t, 3> kTriangle{0, 1, 2};
    const auto rimAt = [&](float turn) {
      const Vec2 direction(std::sin(2 * kPi * turn) * (clockwise ? 1 : -1), std::cos(2 * kPi * turn));
      // Pushes the circle out to a square: an eighth of a turn, about (0.71, 0.71), becomes the
      // corner (1, 1).
      const Vec2 onSquare = direction / std::max(std::abs(direction.x), std::abs(direction.y));
      return VertexAt(patch, patch.rect.Center() + onSquare * patch.rect.Size() / 2.f);
    };
    for (float from = 0; from < turns; from += 1.f / kBlades) {
      const std::array blade{VertexAt(patch, patch.rect.Center()), rimAt(from),
                             rimAt(std::min(from + 1.f / kBlades, turns))};
      _draw.list.AddTriangles(_texture, blade, kTriangle);
    }
  }

 private:
  Vertex VertexAt(const Patch& patch, Vec2 point) const {
    // Measured over the whole drawn rectangle and not the patch, so the shading runs on unbroken
    // across slices.
    const float height = InverseLerp(_draw.rect.YMin(), _draw.rect.YMax(), point.y);
    return {ToVec3(point), patch.UvAt(point), Lerp(_bottom, _draw.color, height)};
  }

  const GraphicDraw& _draw;
  Texture* _texture;
  Color _bottom;
};

// The picture's pivot sits on the rectangle's: a picture pivoted at its foot keeps its foot in view when cropped.
Rect WithAspect(const Rect& rect, Vec2 spriteSize, ImageAspect aspect, Vec2 pivot) {
  if (aspect == ImageAspect::Stretch || spriteSize.x <= 0 || spriteSize.y <= 0) return rect;
  const Vec2 ratio = rect.Size() / spriteSize;
  // A sprite of 100 by 50 in a rectangle of 200 by 200 has the ratios 2 and 4: Fit takes 2 and
  // gives 200 by 100, Cover takes 4 and gives 400 by 200.
  const float scale = aspect == ImageAspect::Fit ? std::min(ratio.x, ratio.y) : std::max(ratio.x, ratio.y);
  const Vec2 size = spriteSize * scale;
  // With that Cover and a pivot of 0.5, the picture starts at -100 and sticks out equally on both
  // sides.
  const Vec2 min = rect.Min() + (rect.Size() - size) * pivot;
  return {min.x, min.y, size.x, size.y};
}

Rect FilledPart(const Rect& rect, ImageFill from, float amount) {
  const Vec2 size = rect.Size() * amount;
  switch (from) {
    case ImageFill::Left: return {rect.x, rect.y, size.x, rect.height};
    case ImageFill::Right: return {rect.XMax() - size.x, rect.y, size.x, rect.height};
    case ImageFill::Bottom: return {rect.x, rect.y, rect.width, size.y};
    case ImageFill::Top: return {rect.x, rect.YMax() - size.y, rect.width, size.y};
    // Reached by a sweep that is completely filled, which needs the whole rectangle.
    default: return rect;
  }
}

// Borders too wide for the rectangle shrink to fit.
std::array<Patch, 9> Slice(const Sprite& sprite, const Rect& rect, float borderScale) {
  const Vec2 low(sprite.border.x, sprite.border.y);
  const Vec2 high(sprite.border.z, sprite.border.w);
  // Each axis shrinks by itself: borders of 20 and 20 in a width of 30 give 0.75, so both become
  // 15 and the middle vanishes. Without borders on an axis the division gives infinity, and the
  // given scale stands.
  const Vec2 scale = glm::min(Vec2(borderScale), rect.Size() / (low + high));
  const Vec2 uvPerPixel = sprite.uv.Size() / sprite.size;
  const std::array cuts{rect.Min(), rect.Min() + low * scale, rect.Max() - high * scale, rect.Max()};
  // The borders are not scaled here, so shrunken corners still show their full picture.
  const std::array uvs{sprite.uv.Min(), sprite.uv.Min() + low * uvPerPixel, sprite.uv.Max() - high * uvPerPixel,
                       sprite.uv.Max()};

  std::array<Patch, 9> patches;
  for (size_t i = 0; i < patches.size(); ++i) {
    const size_t column = i % 3, row = i / 3;
    patches[i] = {Rect::FromMinMax({cuts[column].x, cuts[row].y}, {cuts[column + 1].x, cuts[row + 1].y}),
                  Rect::FromMinMax({uvs[column].x, uvs[row].y}, {uvs[column + 1].x, uvs[row + 1].y})};
  }
  return patches;
}

void Resize(RectTransform& rect, Vec2 size) {
  // With the anchors at one point, the size no longer depends on the parent's.
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta(size);
}

}  // namespace

void Image::DescribeFields(FieldBuilder<Image> fields) {
  Graphic::DescribeFields(fields);
  // Read as it is held, so that reading takes back nothing let go; set as the newest sprite, which a sprite let go
  // before never replaces.
  fields.Property("sprite", [](const Image& image) { return image._sprite; }, &Image::SetSprite);
  fields.Add("bottomColor", &Image::_bottomColor).Add("aspect", &Image::_aspect);
  fields.Add("sliced", &Image::_sliced).Add("borderScale", &Image::_borderScale);
  fields.Add("fill", &Image::_fill).Add("fillFrom", &Image::_fillFrom);
}

void Image::SetSprite(SpritePtr sprite) {
  _sprite = std::move(sprite);
  _spriteLetGo.reset();
  // TakeSpriteBack does nothing while this is empty, so the new sprite stays.
  _spriteReference.clear();
  _spriteOrigin.reset();
}

bool Image::LetSpriteGo() {
  // Only a sprite with both an atlas and an origin can be found again later, and only an image
  // that is not active can do without it meanwhile.
  if (!_sprite || !_sprite->atlas || !_sprite->origin || OwnNode().ActiveInHierarchy()) return false;
  _spriteReference = fmt::format("{}:{}", *_sprite->atlas, _sprite->name);
  _spriteOrigin = _sprite->origin;
  _spriteLetGo = std::exchange(_sprite, nullptr);
  return true;
}

void Image::TakeSpriteBack() const {
  if (_spriteReference.empty()) return;
  // Tries the sprite itself first, which lives on while something else holds it, then the assets
  // by its reference.
  _sprite = _spriteLetGo.lock();
  if (!_sprite) _sprite = Assets::TryFind<Sprite>(_spriteReference);
  // Its atlas's files may have gone since, as a download replaced or removed.
  if (!_sprite) {
    // The part behind the colon: "icons:star" gives "star".
    const std::string_view name = std::string_view(_spriteReference).substr(_spriteReference.find(':') + 1);
    _sprite = SpriteAtlas::ReadSpriteAgain(_spriteOrigin, name);
  }
  _spriteLetGo.reset();
  // Cleared even if nothing was found, so the search is not repeated at every draw.
  _spriteReference.clear();
  _spriteOrigin.reset();
}

// The copy of an image that let its sprite go shows the same sprite when it is switched on.
void Image::OnCloned(const Component& original) {
  Graphic::OnCloned(original);
  const auto& image = static_cast<const Image&>(original);
  _spriteLetGo = image._spriteLetGo;
  _spriteReference = image._spriteReference;
  _spriteOrigin = image._spriteOrigin;
}

namespace {

void LetSpritesGoBelow(Node& node, bool switchedOff, int& letGo) {
  // An inactive node with a canvas does not count as switched off by itself, but inactive nodes
  // below it do. Once set, the flag holds for the whole subtree.
  switchedOff = switchedOff || (!node.ActiveSelf() && !node.Get<Canvas>());
  if (switchedOff) {
    for (Component* component : node.ComponentSpan()) {
      if (auto* image = dynamic_cast<Image*>(component); image && image->LetSpriteGo()) ++letGo;
    }
  }
  for (Node* child : node.ChildSpan()) LetSpritesGoBelow(*child, switchedOff, letGo);
}

}  // namespace

int LetSwitchedOffSpritesGo() {
  int letGo = 0;
  for (Node* root : Engine::Instance().Roots()) LetSpritesGoBelow(*root, false, letGo);
  return letGo;
}

void Image::SetNativeSize() {
  if (const SpritePtr& sprite = GetSprite()) Resize(*GetRect(), sprite->size);
}

void Image::Draw(const GraphicDraw& draw) {
  TakeSpriteBack();
  if (_fill <= 0 || draw.rect.Empty()) return;
  Texture* texture = _sprite ? _sprite->texture.get() : nullptr;
  const Patch whole = _sprite ? Patch{WithAspect(draw.rect, _sprite->size, _aspect, GetRect()->Pivot()), _sprite->uv}
                              : Patch{draw.rect, kWholeTexture};
  const bool sliced = IsDrawnSliced();

  // Only a full image of one colour can go the short way. Cover is left out because its picture
  // may reach beyond the rectangle and has to be cropped.
  if (_fill >= 1 && !_bottomColor && _aspect != ImageAspect::Cover) {
    if (sliced) return draw.list.AddSliced(*_sprite, draw.rect, draw.color, _borderScale);
    // As a sprite, which may hide what lies beneath it.
    if (_sprite) return draw.list.AddSprite(*_sprite, whole.rect, draw.color);
    return draw.list.AddQuad(texture, whole.rect, whole.uv, draw.color);
  }

  // The bottom colour takes the tint but the alpha of the final colour, so fading the image fades
  // both ends alike.
  const PatchPen pen(draw, texture, _bottomColor ? *_bottomColor * draw.tint.WithAlpha(draw.color.a) : draw.color);
  const bool sweeps = _fillFrom == ImageFill::Clockwise || _fillFrom == ImageFill::Anticlockwise;
  if (sweeps && _fill < 1) return pen.DrawSweep(whole, _fill, _fillFrom == ImageFill::Clockwise);

  // The fill is measured on the visible picture and not on the box: at 0.25 from the right, a
  // picture from 0 to 200 shows 150 to 200.
  const Rect window = FilledPart(whole.rect.Intersection(draw.rect), _fillFrom, Clamp01(_fill));
  if (!sliced) return pen.DrawWithin(whole, window);
  // All nine patches share one window, so a partial fill cuts through the borders instead of
  // squeezing them.
  for (const Patch& patch : Slice(*_sprite, draw.rect, _borderScale)) pen.DrawWithin(patch, window);
}

LayoutSize Image::MeasureLayout(int axis) {
  TakeSpriteBack();
  if (!_sprite) return {};
  // The middle of a sliced sprite can shrink to nothing, so only its two borders along the axis
  // ask for room: 20 and 20 at a scale of 0.5 make 20.
  return {.preferred = IsDrawnSliced() ? (_sprite->border[axis] + _sprite->border[axis + 2]) * _borderScale
                                       : _sprite->size[axis]};
}

bool Image::IsDrawnSliced() const {
  // Fit and Cover keep the sprite's proportions, so slicing applies to Stretch alone.
  return _sliced && _aspect == ImageAspect::Stretch && _sprite && _sprite->HasBorder();
}

void RawImage::DescribeFields(FieldBuilder<RawImage> fields) {
  Graphic::DescribeFields(fields);
  fields.Add("texture", &RawImage::_texture).Add("uv", &RawImage::_uv);
}

void RawImage::SetNativeSize() {
  // Counts only the part of the texture that is shown: 512 pixels with a uv width of 0.5 give 256.
  if (_texture) Resize(*GetRect(), _texture->Size() * _uv.Size());
}

void RawImage::Draw(const GraphicDraw& draw) { draw.list.AddQuad(_texture.get(), draw.rect, _uv, draw.color); }

}  // namespace velmora

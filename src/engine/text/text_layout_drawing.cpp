/*
 * Draws a finished layout as quads, back to front: shadows, outlines, faces, underlines. Draw
 * picks a raster size from the list's scale, so the transform must be set before the call, and
 * atlas entries are fetched again when the size, the outline or the atlas changes. They are cached
 * in the order of the shaped glyphs; each glyph leads to its character, whose quad places the
 * picture.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/shaped_text.h"
#include "engine/text/text_layout.h"

namespace velmora {
namespace {

constexpr float kSmallLetters = 8;
constexpr float kLargestRaster = 256;
constexpr float kLargeLetters = 64;
constexpr float kUnderlineDrop = 0.18f;
constexpr float kUnderlineThickness = 0.07f;
constexpr float kCapHeight = 0.73f;

// Glyphs are drawn finer than they show, so that they stay crisp at any position and angle. The sizes go in half
// octaves, so that a growing text needs only a few.
float RasterSizeFor(float shownPixelsPerEm) {
  // Rounding up keeps the raster at least as fine as the letters show, up to the cap, and small
  // letters get one more step: 32 pixels give 10 + 1 half octaves, about 45 pixels; 100 give 14,
  // or 128.
  const float halfOctaves = std::ceil(2 * std::log2(shownPixelsPerEm)) + (shownPixelsPerEm < kLargeLetters ? 1 : 0);
  return std::min(std::exp2(halfOctaves / 2), kLargestRaster);
}

}  // namespace

void TextLayout::Draw(DrawList& list, const TextPaint& paint) const {
  if (_characters.empty() || paint.color.a <= 0) return;
  const float shownPixelsPerEm = list.PixelsPerUnit() * _fontSize;
  // The negated test also turns away NaN, and a font size of zero never reaches the division
  // below.
  if (!(shownPixelsPerEm >= 1)) return;

  const bool outlined = paint.outlineWidth > 0 && paint.outlineColor.a > 0;
  const float pixelsPerEm = RasterSizeFor(std::max(shownPixelsPerEm, kSmallLetters));
  RefreshRasters(pixelsPerEm, outlined ? paint.outlineWidth * _shrink / _fontSize : 0);

  // Neighbouring outlines overlap, and would show as dark seams through a fading face; so they fade sooner.
  const float backdropAlpha = outlined ? paint.color.a * paint.color.a : paint.color.a;
  if (paint.shadowColor.a > 0) {
    DrawBackdrop(list, paint.shadowOffset * _shrink, paint.shadowColor.WithAlpha(paint.shadowColor.a * backdropAlpha));
  }
  if (outlined) DrawBackdrop(list, Vec2(0), paint.outlineColor.WithAlpha(paint.outlineColor.a * backdropAlpha));
  // The faces wait until all outlines are down, or a letter's outline would cover the edge of its
  // neighbour.
  DrawFaces(list, paint);
  DrawUnderlines(list, paint);
}

void TextLayout::RefreshRasters(float pixelsPerEm, float outlineEms) const {
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  if (_rasters.pixelsPerEm == pixelsPerEm && _rasters.outlineEms == outlineEms &&
      _rasters.atlasGeneration == atlas.Generation()) {
    return;
  }
  // This also empties both lists, so that entry i belongs to glyph i again.
  _rasters = {pixelsPerEm, outlineEms, atlas.Generation()};
  const float size = _fontSize / _shrink;
  for (const ShapedText::Glyph& glyph : _shaped->glyphs) {
    // A letter with its own size gets a raster in proportion. Its outline is divided by the same
    // ratio to keep one thickness: at half size, 0.1 em of the text is 0.2 em of the letter.
    const float relativeSize = std::max(_shaped->text.LookOf(glyph.character).Em(size) / size, 0.1f);
    const float pixels = std::min(pixelsPerEm * relativeSize, kLargestRaster);
    _rasters.faces.push_back(&atlas.Get(*glyph.face, glyph.id, pixels, 0));
    _rasters.outlines.push_back(
        glyph.face->hasOwnColors ? nullptr : &atlas.Get(*glyph.face, glyph.id, pixels, outlineEms / relativeSize));
  }
}

// The picture is wider than the ink that the character's quad stands for, so the quad's edges are carried outwards.
void TextLayout::DrawGlyph(DrawList& list, size_t index, const AtlasGlyph& raster, Vec2 offset, Color top,
                           Color bottom) const {
  const ShapedText::Glyph& glyph = _shaped->glyphs[index];
  const TextCharacter& character = _characters[glyph.character];
  if (!raster.page || !character.visible) return;

  const Rect& ink = _shaped->characters[glyph.character].ink;
  // Box units for each unit of ink, along the quad's bottom and left edges, so a moved or turned
  // quad takes its picture along. With ink 0.5 wide from 0.1 and a quad 20 wide, a picture that
  // starts at 0.05 begins 2 units left of the quad.
  const Vec2 across = (character.quad[3] - character.quad[0]) / ink.width;
  const Vec2 up = (character.quad[1] - character.quad[0]) / ink.height;
  const Vec2 start = glyph.offset + raster.box.Min();
  const Vec2 corner = character.quad[0] + offset + across * (start.x - ink.x) + up * (start.y - ink.y);
  const Vec2 width = across * raster.box.width;
  const Vec2 height = up * raster.box.height;
  // The gradient spans baseline to capital height and goes on beyond both at the same slope, so
  // that neighbouring letters match: a corner at -0.146 is mixed at -0.2.
  const Color low = LerpUnclamped(bottom, top, start.y / kCapHeight);
  const Color high = LerpUnclamped(bottom, top, (start.y + raster.box.height) / kCapHeight);
  const Rect& uv = raster.uv;
  list.AddQuad(raster.page,
               {Vertex{ToVec3(corner), uv.Min(), low}, Vertex{ToVec3(corner + height), {uv.x, uv.YMax()}, high},
                Vertex{ToVec3(corner + height + width), uv.Max(), high},
                Vertex{ToVec3(corner + width), {uv.XMax(), uv.y}, low}});
}

void TextLayout::DrawBackdrop(DrawList& list, Vec2 offset, Color color) const {
  for (size_t i = 0; i < _rasters.outlines.size(); ++i) {
    if (_rasters.outlines[i]) DrawGlyph(list, i, *_rasters.outlines[i], offset, color, color);
  }
}

Color TextLayout::TopColorOf(int character, const TextPaint& paint) const {
  const std::optional<Color>& tagged = _shaped->text.LookOf(character).color;
  return tagged ? tagged->WithAlpha(tagged->a * paint.color.a) : paint.color;
}

void TextLayout::DrawFaces(DrawList& list, const TextPaint& paint) const {
  for (size_t i = 0; i < _rasters.faces.size(); ++i) {
    const ShapedText::Glyph& glyph = _shaped->glyphs[i];
    const bool ownColors = glyph.face->hasOwnColors;
    const Color top = ownColors ? Color::White().WithAlpha(paint.color.a) : TopColorOf(glyph.character, paint);
    const bool graded = paint.bottomColor && !ownColors && !_shaped->text.LookOf(glyph.character).color;
    DrawGlyph(list, i, *_rasters.faces[i], Vec2(0), top, graded ? paint.bottomColor->WithAlpha(top.a) : top);
  }
}

void TextLayout::DrawUnderlines(DrawList& list, const TextPaint& paint) const {
  for (int i = 0; const TextCharacter& character : _characters) {
    // Blanks inside the line are underlined too, but nothing that starts at or past the line's
    // right edge.
    if (_shaped->text.LookOf(i).underline && character.left < _lines[character.line].right) {
      const Rect bar{character.left, character.baseline - _fontSize * kUnderlineDrop, character.right - character.left,
                     _fontSize * kUnderlineThickness};
      list.AddQuad(nullptr, bar, {}, TopColorOf(i, paint));
    }
    ++i;
  }
}

}  // namespace velmora

#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/text_style.h"

namespace velmora {

class DrawList;
struct AtlasGlyph;
struct ShapedText;

// One code point of a laid-out text; tags are not characters.
struct TextCharacter {
  char32_t code = 0;
  bool visible = false;  // False for blanks.
  int line = 0;
  int link = -1;  // Index into Links().
  float left = 0;
  float right = 0;
  float baseline = 0;
  // Bottom left, top left, top right, bottom right of its ink. Move them to bend the text.
  std::array<Vec2, 4> quad{};
};

struct TextLine {
  int first = 0;  // Its characters are first .. end - 1.
  int end = 0;
  float left = 0;
  float right = 0;
  float top = 0;
  float baseline = 0;
  float bottom = 0;
};

// A text set in a box (y up). Making one needs no graphics device; keep it until the text, style or box changes.
class TextLayout {
 public:
  TextLayout() = default;
  TextLayout(std::string_view text, const TextStyle& style, const Rect& box);

  // The room the text takes at its full size, wrapped at `width` if the style wraps and the width is positive.
  static Vec2 Measure(std::string_view text, const TextStyle& style, float width = 0);

  // The size after shrinking.
  float FontSize() const { return _fontSize; }
  // The rectangle that the lines take.
  const Rect& Bounds() const { return _bounds; }
  // Whether it is still too much for the box.
  bool Overflows() const { return _overflows; }

  std::span<TextCharacter> Characters() { return _characters; }
  std::span<const TextCharacter> Characters() const { return _characters; }
  // At least one, even for the empty text.
  std::span<const TextLine> Lines() const { return _lines; }

  // The ids of the link tags, and the index of the one at a point or -1.
  std::span<const std::string> Links() const;
  int LinkAt(Vec2 point) const;

  // The caret before character `index` (or after the last): no width, and its line's height.
  Rect CaretAt(int index) const;
  // The caret position nearest to a point.
  int IndexAt(Vec2 point) const;
  // One rectangle a line for the characters first .. end - 1.
  std::vector<Rect> SelectionRects(int first, int end) const;

  // Draws with the list's current transform and material, as finely as the target shows it.
  void Draw(DrawList& list, const TextPaint& paint) const;

 private:
  // The atlas entries that the last Draw used, for each glyph.
  struct Rasters {
    float pixelsPerEm = 0;
    float outlineEms = 0;
    int atlasGeneration = -1;
    std::vector<const AtlasGlyph*> faces;
    std::vector<const AtlasGlyph*> outlines;
  };

  void PlaceCharacters(const TextStyle& style);
  void RefreshRasters(float pixelsPerEm, float outlineEms) const;
  void DrawGlyph(DrawList& list, size_t index, const AtlasGlyph& raster, Vec2 offset, Color top, Color bottom) const;
  void DrawBackdrop(DrawList& list, Vec2 offset, Color color) const;
  void DrawFaces(DrawList& list, const TextPaint& paint) const;
  void DrawUnderlines(DrawList& list, const TextPaint& paint) const;
  Color TopColorOf(int character, const TextPaint& paint) const;

  std::shared_ptr<const ShapedText> _shaped;
  std::vector<TextCharacter> _characters;
  std::vector<TextLine> _lines{1};
  Rect _bounds;
  float _fontSize = 0;
  float _shrink = 1;
  bool _overflows = false;
  mutable Rasters _rasters;
};

}  // namespace velmora

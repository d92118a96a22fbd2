#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/texture.h"

namespace velmora {

struct FontFace;

// A glyph's picture: white, unless its font has colours.
struct AtlasGlyph {
  Texture* page = nullptr;  // Null when there is nothing to show.
  Rect uv;
  Rect box;  // In ems from the pen position.
};

// Pictures of glyphs at the sizes in use, packed in rows on a few large pages.
class GlyphAtlas {
 public:
  static GlyphAtlas& Instance();

  // The glyph grown by `outlineEms` all round, with round corners. It lasts until Generation changes.
  const AtlasGlyph& Get(const FontFace& face, uint32_t glyph, float pixelsPerEm, float outlineEms);

  int Generation() const { return _generation; }
  // Starts afresh once sizes long out of use have piled up. Only between frames.
  void EmptyIfCrowded();
  // Makes the next page, and its room on the renderer, once the last one is half full: the frame that fills a page is
  // one that draws a screen of new glyphs, with enough to do already. Only between frames.
  void MakePageAhead();

 private:
  struct Key {
    const FontFace* face;
    uint32_t glyph;
    int pixelsPerEm;
    int outlineSteps;

    auto operator<=>(const Key&) const = default;
  };

  struct Row {
    int top;
    int height;
    int used;
  };

  AtlasGlyph Store(Bitmap picture);
  Row& RowWithRoom(int width, int height);

  std::map<Key, AtlasGlyph> _glyphs;
  std::vector<TexturePtr> _pages;
  TexturePtr _nextPage;    // Blank.
  std::vector<Row> _rows;  // Of the last page.
  int _generation = 0;
};

}  // namespace velmora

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
  size_t GlyphCount() const { return _glyphs.size(); }
  size_t PageCount() const { return _drawn.pages.size() + _drawnAhead.pages.size(); }
  // Starts afresh once sizes long out of use have piled up. Only between frames.
  void EmptyIfCrowded();
  // Makes the next page, and its room on the renderer, once the last one has less room left than one frame's new
  // glyphs have taken at the most: the frame that fills a page is one that draws many new glyphs, with enough to do
  // already. A blank page made sooner would stand unused for as long as the last page holds out, often the whole game.
  // A page begun by glyphs drawn ahead takes the one made so, which is then made again a frame later where it is
  // due; where there was none, its room is made two frames after theirs, as the frames between have enough to do too.
  // Only between frames.
  void MakePageAhead();
  // Hands the pictures of the glyphs made since the last call to the renderer, as the frame that draws their pages
  // would: a program that steps the game without drawing it would otherwise keep each one waiting for its page. Nothing
  // while no renderer is open. Only between frames.
  void HandOverUndrawn();

  // While one exists, new glyphs are drawn ahead of need, onto pages of their own: a letter's picture is sampled a
  // little beyond its rim, so a new neighbour on its page would change, if only by a pixel, what the screen shows.
  class AheadOfNeed {
   public:
    AheadOfNeed() { ++Instance()._ahead; }
    ~AheadOfNeed() { --Instance()._ahead; }
    AheadOfNeed(const AheadOfNeed&) = delete;
    AheadOfNeed& operator=(const AheadOfNeed&) = delete;
  };

  // While one exists, a glyph not drawn yet is left out, with nothing to show, and drawn when it is next asked for:
  // every page stays as it was.
  class KnownOnly {
   public:
    KnownOnly() { ++Instance()._knownOnly; }
    ~KnownOnly() { --Instance()._knownOnly; }
    KnownOnly(const KnownOnly&) = delete;
    KnownOnly& operator=(const KnownOnly&) = delete;
  };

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

  struct Pages {
    std::vector<TexturePtr> pages;
    std::vector<Row> rows;  // Of the last page.
  };

  AtlasGlyph Store(Bitmap picture);
  Row& RowWithRoom(Pages& pages, int width, int height);

  std::map<Key, AtlasGlyph> _glyphs;
  Pages _drawn;
  Pages _drawnAhead;
  TexturePtr _nextPage;         // Blank, for the next page begun.
  size_t _aheadOnRenderer = 0;  // Of those pages.
  // Pages begun by glyphs drawn ahead, with no room made for them yet, since the last MakePageAhead.
  bool _aheadBegunBare = false;
  int _generation = 0;
  int _ahead = 0;
  int _knownOnly = 0;
  bool _waiting = false;               // Glyphs were stored since the last HandOverUndrawn.
  bool _aheadTookTheNextPage = false;  // Since the last MakePageAhead.
};

// Hands the renderer's asks of the letters' pages to the atlas.
void RegisterLetterPages();

}  // namespace velmora

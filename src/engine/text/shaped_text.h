#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/rich_text.h"
#include "engine/text/word_breaks.h"

namespace velmora {

struct FontFace;
struct TextStyle;

// A text turned into glyphs, measured in ems, so that one shaping serves every size and box.
struct ShapedText {
  struct Glyph {
    const FontFace* face;
    uint32_t id;
    int character;
    Vec2 offset;  // From its character's pen position.
  };

  // Of a cluster of code points, the first carries the advance and the ink.
  struct Character {
    float advance = 0;
    Rect ink;
    bool blank = false;
    bool startsCluster = true;
    bool mayBreakBefore = false;
    // How well a line ends here, where it may.
    BreakKind breakKind = BreakKind::kBetweenPhrases;
  };

  // Recent results are kept.
  static std::shared_ptr<const ShapedText> Of(std::string_view text, const TextStyle& style);

  // The first `count` characters, less any blanks at their end, followed by `ending`.
  ShapedText CutAt(int count, const ShapedText& ending) const;

  RichText text;
  std::vector<Character> characters;
  // Some of its breaks are better than others (Japanese), so its lines may end otherwise than as near the edge as
  // they may.
  bool ranksBreaks = false;
  std::vector<Glyph> glyphs;
};

}  // namespace velmora

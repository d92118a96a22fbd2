#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

// What becomes of a text that is too much for its box.
NAMED_ENUM(TextOverflow, Overflow, Truncate, Ellipsis);

// Everything that decides where the letters go.
struct TextStyle {
  bool operator==(const TextStyle&) const = default;

  std::string font;  // A family and weight, such as "M PLUS 2 Bold"; empty for the game's heavy face.
  float size = 36;   // The em, in the units of the box.
  bool shrinkToFit = false;
  float minSize = 12;
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  bool richText = true;  // <color=#RRGGBB[AA]|name>, <size=N|+N|N%>, <link=id>, <u>, <b>, <i>, <br>, <nobr>, <noparse>

  // Extra room, in hundredths of an em.
  float characterSpacing = 0;
  float wordSpacing = 0;
  float lineSpacing = 0;
  float paragraphSpacing = 0;
};

// How laid-out letters are coloured. Lengths are in the units of the box, and shrink with a text that had to shrink.
// The alpha of `color` fades outline, shadow and tagged colours as well.
struct TextPaint {
  Color color{1, 1, 1, 1};
  std::optional<Color> bottomColor;  // Makes the face a gradient from `color` down to this.
  float outlineWidth = 0;            // Beyond the edge of the letter; an eighth of the size looks right.
  Color outlineColor{0, 0, 0, 1};
  Vec2 shadowOffset{0};  // The shadow has the shape of the outlined letter.
  Color shadowColor{0, 0, 0, 0};
};

}  // namespace velmora

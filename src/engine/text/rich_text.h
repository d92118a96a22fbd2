#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

// What the tags around a character ask of it.
struct TextLook {
  // Its em in a text whose own em is `size`, before any shrinking.
  float Em(float size) const { return size * sizeFactor + sizeOffset; }

  std::optional<Color> color;
  float sizeFactor = 1;
  float sizeOffset = 0;
  int link = -1;
  bool underline = false;
  bool italic = false;
  // Inside <nobr>: no line ends between two of its characters, unless their run is longer than a line.
  bool keepsTogether = false;
};

// A text with its tags taken out. What only looks like a tag stays in the text.
struct RichText {
  static RichText Parse(std::string_view text);
  static RichText Plain(std::string_view text);
  // Outside text, such as a server's, that is to be shown as it stands inside rich text: no tag of it takes effect.
  // Text between <noparse> and </noparse> is taken literally.
  static std::string Escape(std::string_view text);
  // A folder's path as it reads, its lines ending only at its slashes: each of its names is kept whole unless it is
  // longer than a line, and shows as it is spelt, whatever marks it holds.
  static std::string PathOnLines(std::string_view path);

  const TextLook& LookOf(size_t character) const { return looks[lookIndices[character]]; }

  std::u32string characters;
  std::vector<int> lookIndices;
  std::vector<TextLook> looks{1};
  std::vector<std::string> links;
};

}  // namespace velmora

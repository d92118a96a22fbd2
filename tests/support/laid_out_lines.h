#pragma once

#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/text/text_layout.h"

namespace velmora {

// The lines that a text is laid out on, without the blanks and line ends that close them.
inline std::vector<std::string> LaidOutLines(const TextLayout& layout) {
  std::vector<std::string> lines;
  for (const TextLine& line : layout.Lines()) {
    std::string text;
    for (int i = line.first; i < line.end; ++i) Utf8::Append(text, layout.Characters()[i].code);
    while (text.ends_with(' ') || text.ends_with('\n')) text.pop_back();
    lines.push_back(text);
  }
  return lines;
}

}  // namespace velmora

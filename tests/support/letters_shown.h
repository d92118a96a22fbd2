#pragma once

#include "drive/node_search.h"
#include "engine/canvas/text.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

// Where a text's letters stand on the screen, which may be much less than its box.
inline Rect LettersOf(Node& words) {
  const Rect box = NodeSearch::ScreenArea(words);
  const Rect local = words.GetRect()->LocalRect();
  const Rect& lines = words.Get<Text>()->Layout().Bounds();
  const float scale = box.width / local.width;
  return {box.x + (lines.x - local.x) * scale, box.y + (lines.y - local.y) * scale, lines.width * scale,
          lines.height * scale};
}

}  // namespace velmora

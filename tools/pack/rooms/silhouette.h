#pragma once

#include <string>
#include <vector>

#include "pack/art/drawings.h"

namespace velmora::pack {

// Where on a room's stage a symbol has drawn.
struct Silhouette {
  // Throws for a symbol that draws nothing there.
  static Silhouette Of(const SymbolPainter& painter, const std::string& symbol);

  // Around all of it, and around what is solid: the piece without its shadow and glow.
  SheetBox whole;
  SheetBox solid;
  // Along the top of what is solid, and back along its bottom.
  std::vector<Vec2> outline;
};

}  // namespace velmora::pack

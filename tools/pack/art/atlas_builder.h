#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/sheet_data.h"

namespace velmora::pack {

struct AtlasVariants {
  SheetData hd;
  SheetData sd;  // Half as fine.
};

// How an atlas's pages are stored.
struct PageForm {
  // In blocks that the device samples as they stand, in a quarter of the memory of their pixels but more slowly;
  // otherwise as PNG, exact, with its rows stored as they stand, which a reader unpacks fastest.
  bool blocks = true;
  // With blocks, the number of sizes, each half the one before: the device cannot make smaller copies of blocks.
  int levels = 1;
  // The most pixels that a page is wide or high, unless one sprite needs more.
  int mostSide = 2048;
  // The sprites that the atlas's first screen shows, if it is known: they get pages of their own, ahead of the rest, so
  // that showing them decodes no page for the others.
  bool (*shownFirst)(std::string_view sprite) = nullptr;
};

// Lays single pictures out on shared pages.
AtlasVariants BuildAtlas(std::vector<SheetData> pictures, const PageForm& form);

}  // namespace velmora::pack

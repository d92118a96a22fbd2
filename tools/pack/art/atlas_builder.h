#pragma once

#include <vector>

#include "engine/assets/sheet_data.h"

namespace velmora::pack {

struct AtlasVariants {
  SheetData hd;
  SheetData sd;  // Half as fine.
};

// Lays single pictures out on shared pages, in blocks that the device samples as they stand, in a quarter of the memory
// of their pixels. The device cannot make smaller copies of blocks, so each page brings `levels` sizes of itself.
AtlasVariants BuildAtlas(std::vector<SheetData> pictures, int levels);

}  // namespace velmora::pack

#pragma once

#include <vector>

#include "engine/assets/sheet_data.h"

namespace velmora::pack {

struct AtlasVariants {
  SheetData hd;
  SheetData sd;  // Half as fine.
};

// Lays single pictures out on shared pages.
AtlasVariants BuildAtlas(std::vector<SheetData> pictures);

}  // namespace velmora::pack

#pragma once

#include <vector>

#include "engine/assets/sheet_data.h"
#include "pack/source.h"

namespace velmora::pack {

// Draws the sprites of an .svg or .emoji file, each as a sheet of its own.
std::vector<SheetData> DrawSprites(const SourceFile& file);

}  // namespace velmora::pack

#pragma once

#include <string>

#include "engine/render/bitmap.h"

namespace velmora::pack {

// The picture as a BlockPicture with `levels` sizes, each half as large as the one before, down to 1 x 1 at most.
std::string EncodeBlocks(const Bitmap& picture, int levels);

}  // namespace velmora::pack

#pragma once

#include <cstdint>

#include "engine/render/bitmap.h"

namespace velmora {

// A window's panel of glass 16 pixels a side, its red graded across and its alpha up: blended through a kept layer or
// in place, its pixels round otherwise, which a picture of one colour would hide.
inline Bitmap GradedGlass() {
  Bitmap glass(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x)
      glass.At(x, y) = {static_cast<uint8_t>(16 * x), 200, 90, static_cast<uint8_t>(60 + 12 * y)};
  }
  return glass;
}

}  // namespace velmora

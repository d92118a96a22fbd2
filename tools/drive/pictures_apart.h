#pragma once

#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace velmora {

// A pixel where two pictures of one frame differ, by its largest step in red, green or blue, with its colour in each.
struct PixelApart {
  int x = 0, y = 0, step = 0;
  Color32 first, second;
};

// Every pixel where two pictures of the same size differ by any step, row by row from the top left. A frame drawn with
// what was kept from the frames before is held to this against the same frame drawn whole: the two are drawn by the
// same programs from the same shapes, so that even a step in one pixel is something kept that should have changed.
std::vector<PixelApart> PixelsApart(const Bitmap& first, const Bitmap& second);

// How many pixels apart, by up to how many steps, the box around them and the worst three (the first picture's colour
// against the second's); for pixels apart, at least one.
std::string DescribeApart(std::vector<PixelApart> apart);

}  // namespace velmora

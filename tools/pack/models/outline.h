#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"

namespace velmora::pack {

// The outer edge of a picture's opaque part, the largest if there are several, in pixels from its top left, with at
// most `most` corners. Holes are filled. Empty when nothing is opaque.
std::vector<Vec2> TraceOutline(const Bitmap& picture, int most);

// Triangles that fill a simple polygon, three corners' indices each, each triangle turning the way the polygon does.
std::vector<uint32_t> FillPolygon(const std::vector<Vec2>& polygon);

// Twice the area, positive when the corners run anticlockwise with y up.
float SignedArea(const std::vector<Vec2>& polygon);

}  // namespace velmora::pack

#pragma once

#include <span>
#include <vector>

#include "engine/input/polygon.h"

namespace velmora {

// Cuts outlines into convex pieces of at most `maxCorners` corners each, anticlockwise, which together cover the same
// ground: a contour inside another is a hole, one inside a hole is land again. Slivers and repeated corners are
// dropped.
std::vector<Contour> ConvexPieces(std::span<const Contour> contours, int maxCorners);

// Anticlockwise is positive.
float SignedArea(const Contour& contour);

}  // namespace velmora

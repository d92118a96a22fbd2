#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

// A closed outline: its last corner joins its first.
using Contour = std::vector<Vec2>;

// Even-odd rule over all the contours, so one inside another is a hole.
bool ContoursContain(std::span<const Contour> contours, Vec2 point);
// Zero inside.
float DistanceToContours(std::span<const Contour> contours, Vec2 point);
bool ContoursOverlap(std::span<const Contour> first, std::span<const Contour> second);

}  // namespace velmora

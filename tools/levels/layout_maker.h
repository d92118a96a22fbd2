#pragma once

#include <string>

#include "configs/levels/level_layout.h"
#include "levels/shape.h"

namespace velmora::levels {

// How a board is built on a shape. The special tiles are spread over the layers in mirrored pairs.
struct Recipe {
  // A sign for each layer, from the bottom up: see docs/levels.md.
  std::string layers;
  // Pairs.
  int twins = 0;
  int curtains = 0;
  int wraps = 0;
  // Boxes beside the shape, and the tiles in each.
  int gifts = 0;
  int giftSize = 3;
  // The tiles in each of two fanned piles below the shape.
  int piles = 0;
};

// Centred, and trimmed at the top to a whole number of triples. Throws std::invalid_argument when the recipe does not
// suit the shape.
M3LevelLayout MakeLayout(const Shape& shape, const Recipe& recipe);

}  // namespace velmora::levels

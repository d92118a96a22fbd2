#pragma once

#include "engine/core/math.h"

namespace velmora {

class RandomGenerator;
struct ShapeModule;

// Where in a shape a particle is born and which way it heads. `spread` is its place in a burst, 0..1.
Ray SampleShape(const ShapeModule& shape, RandomGenerator& random, float time, float spread);

}  // namespace velmora

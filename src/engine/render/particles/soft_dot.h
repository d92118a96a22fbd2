#pragma once

#include "engine/render/sprite.h"

namespace velmora {

// A white dot that fades to its rim: what particles and trails show when they are given no picture.
const Sprite& SoftDot();

}  // namespace velmora

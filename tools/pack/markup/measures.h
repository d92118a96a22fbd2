#pragma once

#include "engine/core/math.h"
#include "pack/markup/xml_file.h"

namespace velmora::pack {

// "both" or "x y".
Vec2 ParsePair(const Value& value);
// A place in a rectangle: a name such as "top-left", or "x y" from (0, 0) at the bottom left to (1, 1).
Vec2 ParsePoint(const Value& value);
// "all", "x y" or "left top right bottom", in the engine's order: left, bottom, right, top.
Vec4 ParseInsets(const Value& value);

}  // namespace velmora::pack

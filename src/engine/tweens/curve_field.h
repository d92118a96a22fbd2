#pragma once

#include <string_view>

#include "engine/data/fields.h"
#include "engine/tweens/ease.h"

namespace velmora {

// A curve in a layout is its keys, parted by semicolons: "time value [slope in [slope out]]".
template <>
struct FieldTraits<Curve> {
  static void FromText(Curve& curve, std::string_view text, FieldContext& context);
};

}  // namespace velmora

#pragma once

#include "engine/data/fields.h"

namespace velmora {

// One property that a room's view config may override on a component of its scenery.
template <class T>
struct VariantMember {
  bool use = false;
  T value{};

  FIELDS(VariantMember, use, value);
};

}  // namespace velmora

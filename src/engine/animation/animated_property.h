#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace velmora {

class Node;

// Something of a node or a component that a track can drive.
struct AnimatedProperty {
  // How a key's value combines with the value that the property had before the clip.
  enum class Blend { Replace, Add, Multiply };

  // Usually one, but the alpha of a group of world sprites is that of each. Empty when the node has no such property.
  static std::vector<AnimatedProperty> Find(Node& node, std::string_view name);

  // The functions may be called only while it lives.
  Ref<Object> owner;
  // Either these two, or setText.
  std::function<Vec4()> get;
  std::function<void(Vec4)> set;
  std::function<void(std::string_view)> setText;
  Blend blend = Blend::Replace;
  // Holds each key until the next, whatever the ease.
  bool stepped = false;
};

}  // namespace velmora

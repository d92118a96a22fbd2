#pragma once

#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace velmora {

// What a component is, as far as it depends on its class alone, worked out once for each class met: for walks that ask
// it of every component in a tree, where a dynamic_cast for each (a failed one compares type names) would cost more
// than the walk. On the game's thread.
//
//   static ByClass<bool> layouts([](Component& component) { return dynamic_cast<LayoutGroup*>(&component) != nullptr;
//   }); if (layouts.Of(*component)) ...
template <class V>
class ByClass {
 public:
  using Find = V (*)(Component&);

  explicit ByClass(Find find) : _find(find) {}

  V Of(Component& component) {
    const ComponentClass* type = &component.Class();
    for (const auto& [known, value] : _known) {
      if (known == type) return value;
    }
    return _known.emplace_back(type, _find(component)).second;
  }

 private:
  Find _find;
  // A window or a screen meets a few dozen classes.
  std::vector<std::pair<const ComponentClass*, V>> _known;
};

}  // namespace velmora

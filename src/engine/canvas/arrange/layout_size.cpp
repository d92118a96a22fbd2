/*
 * Merges the wishes of a node's enabled components along one axis, choosing min, preferred and
 * flexible independently of each other.
 */
#include "engine/canvas/arrange/layout_size.h"

#include <limits>
#include <utility>

#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

class StrongestWish {
 public:
  void Consider(int priority, float value) {
    // Pairs compare by priority first, then by value: 10 at priority 1 beats 30 at priority 0.
    // With no wish at all, the initial 0 stands.
    if (value >= 0) _best = std::max(_best, {priority, value});
  }
  float Value() const { return _best.second; }

 private:
  std::pair<int, float> _best{std::numeric_limits<int>::min(), 0};
};

}  // namespace

LayoutSize MeasureNode(const Node& node, int axis) {
  StrongestWish min, preferred, flexible;
  for (Component* component : node.ComponentSpan()) {
    if (component == node.RectOrNull() || !component->Enabled()) continue;
    auto* source = dynamic_cast<LayoutSizeSource*>(component);
    if (!source) continue;
    const LayoutSize size = source->MeasureLayout(axis);
    min.Consider(source->LayoutPriority(), size.min);
    preferred.Consider(source->LayoutPriority(), size.preferred);
    flexible.Consider(source->LayoutPriority(), size.flexible);
  }
  // Min and preferred may come from different components, so min 50 with preferred 30 yields
  // preferred 50.
  return {min.Value(), std::max(min.Value(), preferred.Value()), flexible.Value()};
}

}  // namespace velmora

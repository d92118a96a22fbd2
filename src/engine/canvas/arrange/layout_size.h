#pragma once

namespace velmora {

class Node;

// The room that something asks for along one axis (0 is the width). A negative value states no wish.
struct LayoutSize {
  float min = -1;
  float preferred = -1;
  // Its share of whatever is left once all have their preferred size.
  float flexible = -1;
};

// A component with something to say about the size of its node.
class LayoutSizeSource {
 public:
  virtual ~LayoutSizeSource() = default;
  virtual LayoutSize MeasureLayout(int axis) = 0;
  // For each of the three values the highest priority wins, and among equals the largest wish.
  virtual int LayoutPriority() const { return 0; }
};

// What the node's enabled components ask for together. No value is negative, and preferred is at least min.
LayoutSize MeasureNode(const Node& node, int axis);

}  // namespace velmora

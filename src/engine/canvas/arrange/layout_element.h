#pragma once

#include "engine/canvas/arrange/layout_size.h"
#include "engine/scene/component.h"

namespace velmora {

// States a node's wishes outright, or takes it out of its parent's layout. Negative values state no wish.
class LayoutElement final : public Component, public LayoutSizeSource {
 public:
  FIELDS(LayoutElement, ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
         flexibleHeight, priority);

  LayoutSize MeasureLayout(int axis) override {
    return axis == 0 ? LayoutSize{minWidth, preferredWidth, flexibleWidth}
                     : LayoutSize{minHeight, preferredHeight, flexibleHeight};
  }
  int LayoutPriority() const override { return priority; }

  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int priority = 1;
};

}  // namespace velmora

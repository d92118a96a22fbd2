#pragma once

#include "engine/canvas/arrange/layout_controller.h"

namespace velmora {

NAMED_ENUM(SizeFit, None, Min, Preferred);

// Sizes its node, about the pivot, to what the text or the layout on that node asks for.
class ContentSizeFitter final : public LayoutController {
 public:
  FIELDS(ContentSizeFitter, horizontal, vertical);

  // The size that the node has, or is about to be given by its fitter.
  static float SettledSize(const RectTransform& rect, int axis);

  SizeFit horizontal = SizeFit::None;
  SizeFit vertical = SizeFit::None;

 private:
  void Arrange(int axis) override;
};

}  // namespace velmora

/*
 * Sizes a node to the minimum or preferred size measured for it. Arrange applies what SettledSize
 * works out, and others can ask for that size before it is applied.
 */
#include "engine/canvas/arrange/content_size_fitter.h"

#include "engine/canvas/arrange/layout_size.h"

namespace velmora {

float ContentSizeFitter::SettledSize(const RectTransform& rect, int axis) {
  const auto* fitter = EnabledComponent<ContentSizeFitter>(rect.OwnNode());
  const SizeFit fit = !fitter ? SizeFit::None : axis == 0 ? fitter->horizontal : fitter->vertical;
  // Without an enabled fitter the present size stands.
  if (fit == SizeFit::None) return rect.Size()[axis];
  const LayoutSize size = MeasureNode(rect.OwnNode(), axis);
  return fit == SizeFit::Min ? size.min : size.preferred;
}

void ContentSizeFitter::Arrange(int axis) {
  const Ref<RectTransform> rect = GetRect();
  const float size = SettledSize(*rect, axis);
  if (size != rect->Size()[axis]) rect->SetSizeAlong(axis, size);
}

}  // namespace velmora

#include "engine/canvas/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"

namespace velmora {

void CanvasScaler::SetMode(CanvasScaleMode mode) {
  _mode = mode;
  Refit();
}

void CanvasScaler::SetReferenceResolution(Vec2 size) {
  _reference = size;
  Refit();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  _match = match;
  Refit();
}

float CanvasScaler::ScaleFor(Vec2 viewSize) const {
  const Vec2 ratio = viewSize / glm::max(_reference, Vec2(1));
  switch (_mode) {
    case CanvasScaleMode::Match: {
      // A screen wider for its height than a 3:4 tablet's, as a square or a landscape window on a desktop is, would
      // leave fewer units of height than any layout was made for: there the canvas is as high as a 3:4 screen of the
      // reference's width, and wider.
      const float matched = std::pow(ratio.x, 1 - _match) * std::pow(ratio.y, _match);
      return std::min(matched, viewSize.y / (std::max(_reference.x, 1.f) * kLeastHeightForWidth));
    }
    case CanvasScaleMode::Expand: return std::min(ratio.x, ratio.y);
    case CanvasScaleMode::Pixels: break;
  }
  return 1;
}

void CanvasScaler::Refit() {
  if (const Ref<Canvas> canvas = Get<Canvas>()) canvas->FitToView();
}

void SafeAreaFitter::Arrange(int) {
  const Ref<RectTransform> rect = GetRect();
  const Vec2 min = Screen::SafeArea().Min() / Screen::Size();
  const Vec2 max = Screen::SafeArea().Max() / Screen::Size();
  if (rect->AnchorMin() == min && rect->AnchorMax() == max) return;
  rect->SetAnchors(min, max);
  rect->SetOffsets(Vec2(0), Vec2(0));
}

}  // namespace velmora

/*
 * Fits a node's rect to the screen's safe area by setting its offsets, on Awake and again whenever
 * FixSafeArea is called.
 */
#include "modes/triplematch/screens/safe_area_adapters.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

void IFSafeArea::DescribeFields(FieldBuilder<IFSafeArea> fields) { fields.Add("fixOffset", &IFSafeArea::fixOffset); }

void IFSafeArea::FixSafeArea() {
  const auto rect = OwnNode().GetRect();
  if (!rect) return;
  const Rect safe = Screen::SafeArea();
  // The sum of the left and right insets. On a screen 2400 wide with a safe area 2200 wide from x
  // 100 it is 200; fixOffset 60 leaves 140, so each side moves in by 70.
  const int sides = static_cast<int>(safe.x + (Screen::Width() - safe.width - safe.x));
  const int inset = std::max(0, sides - fixOffset) / 2;
  rect->SetOffsets({static_cast<float>(inset), 0}, {-static_cast<float>(inset), 0});
}

void IFSafeArea::CloseSafeArea() {
  if (const auto rect = OwnNode().GetRect()) rect->SetOffsets({0, 0}, {0, 0});
}

void IFRcSafeArea::DescribeFields(FieldBuilder<IFRcSafeArea> fields) {
  fields.Add("fixOffset", &IFRcSafeArea::fixOffset);
}

void IFRcSafeArea::FixSafeArea() {
  const auto rect = OwnNode().GetRect();
  if (!rect) return;
  const Rect safe = Screen::SafeArea();
  const int ends = static_cast<int>(safe.y + (Screen::Height() - safe.height - safe.y));
  // Insets of 160 with fixOffset 0 lower the top edge by 80; a negative sum counts as 0.
  const int drop = std::max(0, fixOffset + ends) / 2;
  rect->SetOffsets({0, 0}, {0, -static_cast<float>(drop)});
}

}  // namespace velmora

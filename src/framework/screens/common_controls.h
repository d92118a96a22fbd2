#pragma once

#include <string_view>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

class ScrollView;
class Slider;

// Buttons, sliders and scroll views.
namespace CommonUtils {

// Adds a listener to the button at the path, or with no path to the parent's own.
void BindButtonListener(Node* parent, const Action<>& listener, std::string_view findKey = {});
// Whether the first finger, or else the mouse, is over anything that catches touches.
bool IsTouchUGUI();

Routine DoProgressJump(Ref<Slider> slider, float from, float to, float time, Action<> finshCallBack = nullptr);

// The position that centres a point of the target: its left edge for an alignment of 0, its right edge for 1.
float CalculateHorizontalNormalizedPosition(ScrollView* scrollView, RectTransform* target, float alignment = 0.5f);
void HorizontallyAlign(ScrollView* scrollView, RectTransform* target, float alignment = 0.5f);

// Brings the row of a grid's cell to the top, as far as the content allows, over that many sixtieths of a second.
void ScrollVertically2Index(int index, int cellCount, ScrollView* scrollView, Node* content, float viewportHeight,
                            int colsPerRow, int scrollFrames);

// The same for the first visible cell that matches the target. Nothing moves when none does.
template <class T, class IsVisible, class IsTarget>
void ScrollVertically2Cell(const std::vector<T>& controllers, const T& target, IsVisible isCellVisible,
                           IsTarget isTargetCell, ScrollView* scrollView, Node* content, float viewportHeight,
                           int colsPerRow, int scrollFrames) {
  int visibleCount = 0;
  int index = -1;
  for (const T& cell : controllers) {
    if (!isCellVisible(cell)) continue;
    if (index < 0 && isTargetCell(cell, target)) index = visibleCount;
    ++visibleCount;
  }
  if (index >= 0)
    ScrollVertically2Index(index, visibleCount, scrollView, content, viewportHeight, colsPerRow, scrollFrames);
}

}  // namespace CommonUtils
}  // namespace velmora

#pragma once

#include "engine/core/math.h"

namespace velmora {

class RectTransform;

enum class BubbleArea { LeftTop = 1, RightTop, LeftBottom, RightBottom };

// Where a label goes beside an element: on an arm that points away from the nearest corner of an area.
struct BubbleLabelInfo {
  static constexpr float L = 200;  // The arm's length.

  BubbleLabelInfo(const RectTransform& ui, const RectTransform& rootArea);

  BubbleArea Area;
  Vec3 CornerPos;
  float Angle;
  Vec3 LabelPos;
  Vec3 DragOrgPos;
  float Angle45;
};

}  // namespace velmora

#pragma once

#include "engine/scene/rect_transform.h"

namespace velmora {

// Places a bouncing arrow beside an element of a screen.
class Arrow : public Component {
 public:
  // The way that the arrow points.
  static constexpr int LEFT = 1;
  static constexpr int RIGHT = 2;
  static constexpr int UP = 3;
  static constexpr int DOWN = 4;

  // With any other direction it rests on the target. Each call scales the arrow again.
  void SetTarget(RectTransform* target, int dir, float scale = 1);

 private:
  Ref<Node> _arrow;
};

}  // namespace velmora

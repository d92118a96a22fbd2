#pragma once

#include "engine/core/math.h"
#include "framework/core/singleton.h"

namespace velmora {

// The part of the screen through which the room is seen, which is all of it.
class RoomView : public Singleton<RoomView> {
 public:
  enum class ScreenAspect { Pad, Normal, Long };

  ScreenAspect GetScreenAspect() const;
  Vec2 GetViewportRectSize() const;
  Rect GetNormalizedViewportRect() const;
  Vec2 GetNormalizedPosition(Vec2 screenPos) const;
  Vec2 GetViewportPosition() const { return {0, 0}; }
  Rect GetBluePrintNormalizedViewportRect() const { return {0, 0, 1, 1}; }
  float CalculateDecorationBottomScreenHeight() const { return 0; }
};

}  // namespace velmora

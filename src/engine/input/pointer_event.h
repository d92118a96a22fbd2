#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sorting.h"

namespace velmora {

class Camera;
class Node;

// Something found under a point of the screen.
struct RaycastHit {
  explicit operator bool() const { return node != nullptr; }

  Ref<Node> node;
  Ref<Camera> camera;  // Empty for an overlay canvas.
  Vec3 worldPosition{0};

  // Its place in the drawing order, from the weightiest down.
  float cameraDepth = 0;
  SortKey sortKey;
  unsigned long drawSerial = 0;
  int drawIndex = 0;
};

// A finger from its press to its release, or a turn of the wheel. Positions are screen pixels, y up.
struct PointerEvent {
  // The camera through which the press landed: the one for converting this event's positions.
  Camera* EventCamera() const { return pressHit.camera; }

  int fingerId = 0;
  Vec2 position{0};
  Vec2 delta{0};
  Vec2 pressPosition{0};
  Vec2 wheel{0};
  RaycastHit hit;
  RaycastHit pressHit;
  bool dragging = false;
};

// A component takes pointer events by also deriving from these. An event goes to the nearest node, from the one that
// was hit upwards, that has an enabled handler for it, and there to every such handler.

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Goes to the node that took the press, wherever the finger is by then; also when another node's drag takes it away.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Entering and leaving reach every node above the one hit. A finger does not hover: it enters only while it is down.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // A finger has landed, and may or may not go on to drag.
  virtual void OnDragPossible(const PointerEvent& /*event*/) {}
  // Declining leaves the drag to a handler further up, if one wants it.
  virtual bool WantsDrag(const PointerEvent& /*event*/) const { return true; }
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

class WheelHandler {
 public:
  virtual ~WheelHandler() = default;
  virtual void OnWheel(const PointerEvent& event) = 0;
};

// Decides which touches the graphics of its node, and those below, catch. The rest fall through.
class HitFilter {
 public:
  virtual ~HitFilter() = default;
  virtual bool CatchesTouch(Vec2 screenPoint, Camera* camera) = 0;
};

}  // namespace velmora

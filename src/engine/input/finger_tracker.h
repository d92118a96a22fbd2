#pragma once

#include <vector>

#include "engine/input/input.h"
#include "engine/input/pointer_event.h"

namespace velmora {

// Follows one finger from press to release and sends the events that it causes.
class FingerTracker {
 public:
  void Press(const Touch& touch);
  // Every frame, moved or not: what lies under a resting finger can change.
  void Move(const Touch& touch);
  void Release(bool mayClick);

 private:
  void Enter(Node* node);
  void BeginDrag();
  void EndPress();

  PointerEvent _event;
  Ref<Node> _pressed;
  Ref<Node> _clickable;
  Ref<Node> _draggable;
  std::vector<Ref<Node>> _entered;
};

}  // namespace velmora

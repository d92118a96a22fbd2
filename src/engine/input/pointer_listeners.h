#pragma once

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

// Hands a node's presses to listeners, for code that is no component of that node.
class PointerListener : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler {
 public:
  void OnPointerDown(const PointerEvent& event) override { onDown(event); }
  void OnPointerUp(const PointerEvent& event) override { onUp(event); }
  void OnPointerClick(const PointerEvent& event) override { onClick(event); }
  void OnPointerEnter(const PointerEvent& event) override { onEnter(event); }
  void OnPointerExit(const PointerEvent& event) override { onExit(event); }

  Multicast<const PointerEvent&> onDown, onUp, onClick, onEnter, onExit;
};

// The same for drags. It stands apart because it keeps them from a scroll view further up.
class DragListener : public Component, public DragHandler {
 public:
  void OnBeginDrag(const PointerEvent& event) override { onBeginDrag(event); }
  void OnDrag(const PointerEvent& event) override { onDrag(event); }
  void OnEndDrag(const PointerEvent& event) override { onEndDrag(event); }

  Multicast<const PointerEvent&> onBeginDrag, onDrag, onEndDrag;
};

}  // namespace velmora

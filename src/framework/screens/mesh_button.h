#pragma once

#include <utility>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

// Turns a press and its release on an object of the world into a click.
class MeshButton : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void OnPointerDown(const PointerEvent& /*event*/) override { _isMouseDown = true; }
  void OnPointerUp(const PointerEvent& /*event*/) override {
    if (std::exchange(_isMouseDown, false)) OnClick();
  }

  Action<> OnClick;

 private:
  bool _isMouseDown = false;
};

}  // namespace velmora

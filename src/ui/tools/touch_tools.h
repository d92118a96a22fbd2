#pragma once

#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/input/pointer_event.h"

namespace velmora {

// Fires in every frame for as long as it is held.
class ButtonLongPress : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerExitHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { _isPressing = true; }
  void OnPointerUp(const PointerEvent&) override { _isPressing = false; }
  void OnPointerExit(const PointerEvent&) override { _isPressing = false; }

  Multicast<> onPress;

 protected:
  void OnDisable() override { _isPressing = false; }

 private:
  void Update() override;

  bool _isPressing = false;
};

// Draws nothing and catches touches.
class CKEmptyRaycast : public Graphic {};

// An invisible button that a CKScrollView around it taps.
class CKEmptyButton : public Graphic {
 public:
  void OnClick() { OnPointClick(); }

  Multicast<> OnPointClick;
};

// A scroll view that hands a tap to every CKEmptyButton under the finger.
class CKScrollView : public ScrollView, public PointerDownHandler, public PointerUpHandler {
 public:
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool IsTouched() const { return _isTouched; }

  // At every press.
  Multicast<> OnTapScreen;

 private:
  bool _isTouched = false;
  Vec2 _pressPoint{0};
  double _pressTime = 0;
};

}  // namespace velmora

#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/rect_transform.h"
#include "ui/dialogs/message_box.h"

namespace velmora {

namespace UIInterface {

// In the next frame, for code that runs inside a callback.
void ShowMsgBox(UIPopupMsgBoxController::PopupInfo info);

}  // namespace UIInterface

// Takes over its button's clicks. One accepted click shuts all guarded buttons for a moment.
class ButtonUtils : public Component {
 public:
  static inline float LimitTouchTime = 0.5f;

  // Empty when given nothing.
  static Ref<ButtonUtils> Add(Node* node, Action<> action);
  static Ref<ButtonUtils> Add(Button* button, Action<> action);

 private:
  void Awake() override;
  void OnClick();

  Action<> _onClick;
};

// Draws nothing, and catches touches.
class EmptyGraph : public Graphic {};

// The same, and tells of taps.
class NoDrawingRayCast : public Graphic, public PointerClickHandler {
 public:
  DERIVED_FIELDS(NoDrawingRayCast, Graphic, isClearOnClicked);

  void OnPointerClick(const PointerEvent& event) override;

  Multicast<> OnPointerClickEvent;
  bool isClearOnClicked = false;
};

// Lowers the top edge of `rect`, or of its own node, below the screen's notch.
class NotchAjust : public Component {
 public:
  FIELDS(NotchAjust, _rect);

 private:
  void Awake() override;

  Ref<RectTransform> _rect;
};

// Empties a loading bar and its text whenever it is hidden.
class SliderZero : public Component {
 private:
  void OnDisable() override;
};

}  // namespace velmora

#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/input/pointer_event.h"

namespace velmora {

// What all controls share: being switched off, and showing a press.
class Selectable : public CanvasElement,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  static void DescribeFields(FieldBuilder<Selectable> fields);

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // A resting control ignores touches, but looks the same and keeps its own setting.
  void SetResting(bool resting) { _resting = resting; }
  // It is enabled and interactable, and so are the groups around it.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }

  // The graphic that darkens under the finger; none unless one is given.
  Ref<Graphic> TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  // How small it is drawn while held.
  void SetPressedScale(float scale) { _pressedScale = scale; }
  // Tints all that it holds while it is not interactable; white unless one is given.
  void SetDisabledColor(Color color) { _disabledColor = color; }

  // How it is drawn at this moment.
  float PressScale() const;
  Color StateTint() const { return _interactable ? Color::White() : _disabledColor; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  static constexpr float kButtonPressedScale = 0.92f;

  void OnDisable() override;

 private:
  void Join(CanvasParts& parts) override;
  void ShowPressed(bool pressed);

  Ref<Graphic> _targetGraphic;
  Color _disabledColor;
  float _pressedScale = 1;
  bool _interactable = true;
  bool _resting = false;

  bool _held = false;
  bool _pressed = false;
  float _scaleAtChange = 1;
  float _changeTime = -kInfinity;
};

}  // namespace velmora

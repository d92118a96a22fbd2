/*
 * Turns the finger's place on the track into a value, and places the handle again whenever value,
 * size or handle is set.
 */
#include "engine/canvas/controls/scrollbar.h"

namespace velmora {

void Scrollbar::SetValue(float value) {
  const float before = _value;
  SetValueWithoutNotify(value);
  if (_value != before) onValueChanged(_value);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  _value = Clamp01(value);
  Show();
}

void Scrollbar::SetHandleSize(float size) {
  _handleSize = Clamp01(size);
  Show();
}

void Scrollbar::SetHandle(RectTransform* handle) {
  _handle = handle;
  Show();
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
  Track::OnPointerDown(event);
  _grip = FractionAt(event, _handle) - HandleStart();
  // Pressed outside the handle, the track brings the handle's middle under the finger.
  if (_grip < 0 || _grip > _handleSize) _grip = _handleSize / 2;
  OnDrag(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
  // The handle's start travels only 1 - size: at size 0.2, a start of 0.4 means 0.5.
  if (IsInteractable() && _handleSize < 1) SetValue((FractionAt(event, _handle) - _grip) / (1 - _handleSize));
}

void Scrollbar::Show() {
  if (_handle) Span(*_handle, HandleStart(), HandleStart() + _handleSize);
}

}  // namespace velmora

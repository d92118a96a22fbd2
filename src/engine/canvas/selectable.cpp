/*
 * Turns pointer events into a pressed state, and that into a scale and a highlight. The handlers
 * go through ShowPressed, which notes the scale and time of a change; PressScale works out the
 * present scale from these when asked, so nothing here runs per frame. A held press is remembered
 * while the pointer is away, so coming back shows it again.
 */
#include "engine/canvas/selectable.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

constexpr float kShrinkSeconds = 0.06f;
constexpr float kRecoverSeconds = 0.12f;
constexpr Color kPressedHighlight{0.9f, 0.9f, 0.9f, 1};

}  // namespace

void Selectable::DescribeFields(FieldBuilder<Selectable> fields) {
  fields.Add("interactable", &Selectable::_interactable).Add("targetGraphic", &Selectable::_targetGraphic);
  fields.Add("pressedScale", &Selectable::_pressedScale).Add("disabledColor", &Selectable::_disabledColor);
}

bool Selectable::IsInteractable() const {
  return _interactable && !_resting && IsActiveAndEnabled() && GroupEffect::On(&OwnNode()).interactable;
}

Ref<Graphic> Selectable::TargetGraphic() const { return _targetGraphic; }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  if (_targetGraphic) _targetGraphic->SetHighlight(Color::White());
  _targetGraphic = graphic;
}

float Selectable::PressScale() const {
  const float progress = (Time::UnscaledTime() - _changeTime) / (_pressed ? kShrinkSeconds : kRecoverSeconds);
  const float goal = _pressed ? _pressedScale : 1;
  // Starting from the scale at the change avoids a jump: a release halfway through a shrink from 1
  // to 0.92 grows back from about 0.96.
  return progress >= 1 ? goal : SmoothStep(_scaleAtChange, goal, progress);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  _held = IsInteractable();
  ShowPressed(_held);
}

void Selectable::OnPointerUp(const PointerEvent&) {
  _held = false;
  ShowPressed(false);
}

void Selectable::OnPointerEnter(const PointerEvent&) { ShowPressed(_held); }
void Selectable::OnPointerExit(const PointerEvent&) { ShowPressed(false); }

void Selectable::OnDisable() {
  _held = false;
  ShowPressed(false);
  // Must follow ShowPressed, which may set the time to now; an infinitely old change makes
  // PressScale give 1 at once.
  _changeTime = -kInfinity;
}

void Selectable::Join(CanvasParts& parts) {
  if (!Enabled()) return;
  parts.selectable = this;
  parts.isControl = true;
}

void Selectable::ShowPressed(bool pressed) {
  if (pressed == _pressed) return;
  // Must come first, since PressScale reads both fields that change below.
  _scaleAtChange = PressScale();
  _changeTime = Time::UnscaledTime();
  _pressed = pressed;
  if (_targetGraphic) _targetGraphic->SetHighlight(pressed ? kPressedHighlight : Color::White());
}

}  // namespace velmora

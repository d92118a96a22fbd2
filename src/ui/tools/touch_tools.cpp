/*
 * Turns a held press into an event in each frame, and a press on a scroll view that barely moves
 * into taps on the buttons beneath it.
 */
#include "ui/tools/touch_tools.h"

#include "engine/input/event_system.h"
#include "engine/timing/time.h"

namespace velmora {

void ButtonLongPress::Update() {
  if (_isPressing) onPress();
}

void CKScrollView::OnPointerDown(const PointerEvent& event) {
  _isTouched = true;
  _pressPoint = event.position;
  _pressTime = Time::UnscaledTimeExact();
  OnTapScreen();
}

void CKScrollView::OnPointerUp(const PointerEvent& event) {
  constexpr double kMinTapSeconds = 0.05;
  constexpr float kTapPixels = 120;

  _isTouched = false;
  // A press of 0.2 s that ends 80 pixels away is a tap; one of 0.03 s, or one that ends 120 pixels
  // away, is not.
  if (Time::UnscaledTimeExact() - _pressTime < kMinTapSeconds) return;
  if (Distance(event.position, _pressPoint) >= kTapPixels) return;
  for (const RaycastHit& hit : EventSystem::RaycastAll(event.position)) {
    if (const auto button = hit ? hit.node->Get<CKEmptyButton>() : nullptr) button->OnClick();
  }
}

}  // namespace velmora

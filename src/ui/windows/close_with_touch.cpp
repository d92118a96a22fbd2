/*
 * Closes or hides windows in answer to touches. Three of the classes react to presses that reach
 * their own node, while CloseWithTouchPass polls the input every update and so takes no press away
 * from others.
 */
#include "ui/windows/close_with_touch.h"

#include "engine/canvas/canvas.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

bool Misses(const PointerEvent& event, RectTransform* rect) {
  // Without a rectangle no touch counts as a miss, so nothing closes.
  return rect && !rect->LocalRect().Contains(ScreenToLocalPoint(rect->OwnNode(), event.position));
}

}  // namespace

void CloseWithTouch::OnPointerDown(const PointerEvent& event) {
  CloseWindowWithinUIMgr();
  if (IsPassEvent) PassOn(event);
}

void CloseWithTouch::PassOn(const PointerEvent& event) {
  // The press sent below may lead back here; the flag stops it from being passed on in a circle.
  if (std::exchange(_passing, true)) return;
  for (const RaycastHit& hit : EventSystem::RaycastAll(event.position)) {
    // The window's own children are skipped, or the press could land on the window that is
    // closing.
    if (!hit || hit.node->IsChildOf(GetNode())) continue;
    if (const auto handler = EventSystem::HandlerOf<PointerDownHandler>(hit.node)) {
      EventSystem::Send(handler.Get(), &PointerDownHandler::OnPointerDown, event);
      break;
    }
  }
  _passing = false;
}

void CloseWithTouchOutside::OnPointerDown(const PointerEvent& event) {
  if (Misses(event, GetTouchCheckRect())) CloseWindowWithinUIMgr();
}

void CloseWithTouchPass::Update() {
  const auto touches = Input::Touches();
  const bool pressed = Input::MouseWentDown() || (!touches.empty() && touches.front().phase == TouchPhase::Began);
  if (pressed && IsWindowOpened()) CloseWindowWithinUIMgr();
}

bool CloseWithTouchPass::OnBack() {
  // A window that isn't open is left alone, yet the key still counts as handled.
  if (IsWindowOpened()) CloseWindowWithinUIMgr();
  return true;
}

void HideWithTouchOutside::OnPointerDown(const PointerEvent& event) {
  if (Misses(event, GetTouchCheckRect())) CloseWindow();
}

}  // namespace velmora

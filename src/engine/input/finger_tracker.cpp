/*
 * Turns the touches of one finger into enter, exit, down, up, click and drag events. Press picks
 * the nodes that will take the click, the drag and the press; Move follows the finger and may
 * start a drag; Release settles the click and ends what is still open. They all update or send the
 * same _event, so its fields must be current before each Send.
 */
#include "engine/input/finger_tracker.h"

#include <algorithm>
#include <utility>

#include "engine/input/event_system.h"
#include "engine/input/touch_hold.h"

namespace velmora {
namespace {

bool WantsDrag(const Node& node, const PointerEvent& event) {
  // One enabled handler that declines is enough to refuse; a node without one agrees.
  return std::ranges::all_of(node.ComponentSpan(), [&](Component* component) {
    const auto* handler = dynamic_cast<DragHandler*>(component);
    return !handler || !component->IsActiveAndEnabled() || handler->WantsDrag(event);
  });
}

Ref<Node> ChooseDragged(Node* nearest, const PointerEvent& event) {
  for (Node* node = nearest; node; node = EventSystem::HandlerOf<DragHandler>(node->ParentPointer())) {
    if (WantsDrag(*node, event)) return node;
  }
  // When every candidate up the tree declines, the nearest gets the drag after all.
  return nearest;
}

bool Holds(const std::vector<Ref<Node>>& nodes, const Ref<Node>& node) {
  return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

}  // namespace

void FingerTracker::Press(const Touch& touch) {
  _event.fingerId = touch.fingerId;
  _event.position = _event.pressPosition = touch.position;
  _event.hit = _event.pressHit = EventSystem::Raycast(touch.position);

  const Ref<Node> hit = _event.hit.node;
  // A held press is nobody's, to its end: lifted over a button, it still clicks nothing.
  if (TouchHold::Holds(hit)) return Enter(hit);
  _clickable = EventSystem::HandlerOf<PointerClickHandler>(hit);
  _draggable = EventSystem::HandlerOf<DragHandler>(hit);
  _pressed = EventSystem::HandlerOf<PointerDownHandler>(hit);
  if (!_pressed) _pressed = _clickable ? _clickable : EventSystem::HandlerOf<PointerUpHandler>(hit);

  Enter(hit);
  EventSystem::Send(_pressed, &PointerDownHandler::OnPointerDown, _event);
  EventSystem::Send(_draggable, &DragHandler::OnDragPossible, _event);
}

void FingerTracker::Move(const Touch& touch) {
  _event.delta = touch.position - _event.position;
  _event.position = touch.position;
  _event.hit = EventSystem::Raycast(touch.position);
  Enter(_event.hit.node);

  if (!_draggable || _event.delta == Vec2(0)) return;
  // Measured from the press, not per frame: steps of 4 pixels along a line start the drag at the
  // third, at 12, and that frame's OnDrag still carries a delta of only 4.
  if (!_event.dragging && Distance(_event.position, _event.pressPosition) >= EventSystem::kDragThreshold) BeginDrag();
  if (_event.dragging) EventSystem::Send(_draggable, &DragHandler::OnDrag, _event);
}

void FingerTracker::Release(bool mayClick) {
  // Two nulls compare equal here, which is harmless: Send to a null node does nothing.
  const bool clicks = mayClick && _clickable == EventSystem::HandlerOf<PointerClickHandler>(_event.hit.node);
  EndPress();
  if (clicks) EventSystem::Send(_clickable, &PointerClickHandler::OnPointerClick, _event);
  if (_event.dragging) EventSystem::Send(_draggable, &DragHandler::OnEndDrag, _event);
  Enter(nullptr);
}

void FingerTracker::Enter(Node* node) {
  std::vector<Ref<Node>> chain;
  for (; node; node = node->ParentPointer()) chain.emplace_back(node);
  // Sliding from a button to its sibling exits one and enters the other, while their shared
  // parents, being in both chains, hear nothing.
  const std::vector<Ref<Node>> before = std::exchange(_entered, chain);

  for (const Ref<Node>& left : before) {
    if (!Holds(chain, left)) EventSystem::Send(left, &PointerExitHandler::OnPointerExit, _event);
  }
  for (const Ref<Node>& entered : chain) {
    if (!Holds(before, entered)) EventSystem::Send(entered, &PointerEnterHandler::OnPointerEnter, _event);
  }
}

void FingerTracker::BeginDrag() {
  _draggable = ChooseDragged(_draggable, _event);
  _event.dragging = true;
  EventSystem::Send(_draggable, &DragHandler::OnBeginDrag, _event);
  if (_pressed != _draggable) EndPress();
  // Dragging a node that is itself the clickable one keeps its click; any other loses it.
  if (_clickable != _draggable) _clickable = nullptr;
}

void FingerTracker::EndPress() {
  // Cleared before the handlers run, so a press that a drag has ended gets no second up event on
  // release.
  EventSystem::Send(std::exchange(_pressed, nullptr), &PointerUpHandler::OnPointerUp, _event);
}

}  // namespace velmora

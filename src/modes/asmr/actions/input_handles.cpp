/*
 * Turns raw touches and mouse input into taps, drags, rubs and pinches, and wraps the scene nodes
 * they act on. The owner polls a handle through Update, and the handle keeps the state of the
 * press between calls and answers through callbacks. Taps and drags are told in world points found
 * by ToWorld, while swipes are measured in screen pixels. Touches take precedence, and the mouse
 * stands in when there are none.
 */
#include "modes/asmr/actions/input_handles.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/timing/clock.h"
#include "modes/asmr/runtime/action_base.h"

namespace velmora::ASMR {
namespace {

// A step smaller than this is a finger at rest.
constexpr float kStillDistance = 0.001f;

void SetActive(const Ref<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// The collider is looked up once. A node without one is accepted, so callers must test Collision2D
// before they use it.
ClickTarget::ClickTarget(Node& clickTargetTr, int timelineId)
    : _root_Tr(&clickTargetTr), _timeLineId(timelineId), _collision2D(clickTargetTr.Get<Collider2D>()) {}

void ClickTarget::Show() { SetActive(_root_Tr, true); }
void ClickTarget::Hide() { SetActive(_root_Tr, false); }

DragTarget::DragTarget(Node& root) : _root(&root) {
  _anchor = root.Find("Anchor");
  _collision = root.Find("collision");
  if (_collision) _collision2D = _collision->Get<Collider2D>();
  if (!_collision2D)
    throw ActionDataError(fmt::format("the tool {} has no \"collision\" with a collider", root.Path()));
  // The hold point must be known first, since GetPosition falls back from the anchor to the
  // collision child. With the root at (0, 0) and the anchor at (1, 2) the offset is (-1, -2), so
  // moving to (5, 5) puts the root at (4, 3) and the anchor under the finger.
  _offset = root.Position() - GetPosition();
  root.SetActive(true);
}

void DragTarget::Show() { SetActive(_root, true); }
void DragTarget::Hide() { SetActive(_root, false); }

Vec3 DragTarget::GetPosition() const {
  if (_anchor) return _anchor->Position();
  if (_collision) return _collision->Position();
  return _root ? _root->Position() : Vec3(0);
}

void DragTarget::MoveTo(Vec3 pos) {
  // With CanMove off the tool stays put although the handle still reports movement.
  if (CanMove && _root) _root->SetPosition(pos + _offset);
}

void ShowTarget::Show() { SetActive(_root_Tr, true); }
void ShowTarget::Hide() { SetActive(_root_Tr, false); }

// A perspective camera needs a depth to project to, so its distance to the world's origin is used.
// Without a camera the screen point is returned as it is.
Vec3 ToWorld(const Camera* camera, Vec2 screen) {
  if (!camera) return Vec3(screen, 0);
  const float distance = camera->Orthographic() ? 0 : camera->DistanceTo(Vec3(0));
  Vec3 world = camera->ScreenToWorldPoint(Point(screen.x, screen.y, distance));
  world.z = 0;
  return world;
}

InputClickHandle::InputClickHandle(Ref<Camera> camera, std::function<void(Vec2)> onClick)
    : _camera(std::move(camera)), _onClick(std::move(onClick)) {}

void InputClickHandle::Update() {
  if (!CanUpdate) return;
  const auto touches = Input::Touches();
  // The mouse is read only when there are no touches, so a touch that also shows up as a mouse
  // press is not told twice.
  if (touches.empty()) {
    if (Input::MouseWentDown()) _onClick(Vec2(ToWorld(_camera.Get(), Input::MousePosition())));
    return;
  }
  if (touches[0].phase == TouchPhase::Began) _onClick(Vec2(ToWorld(_camera.Get(), touches[0].position)));
}

InputDragOrClickHandle::InputDragOrClickHandle(Ref<Camera> camera, DragTarget* dragTarget,
                                               std::function<void(Vec2)> onBeginMove, std::function<void()> onMove,
                                               std::function<void()> onEndMove)
    : _dragTarget(dragTarget),
      _camera(std::move(camera)),
      _onBeginMove(std::move(onBeginMove)),
      _onMove(std::move(onMove)),
      _onEndMove(std::move(onEndMove)) {}

void InputDragOrClickHandle::Update() {
  if (!CanUpdate) return;
  const auto touches = Input::Touches();
  const bool touching = !touches.empty() && touches[0].IsDown();
  if (!touching && !Input::IsMouseHeld()) {
    _liftedSince = true;
    // The flag is cleared before the callback, so a lift is told once and only for a press that
    // had begun.
    if (std::exchange(_mouseDown, false)) _onEndMove();
    return;
  }
  const bool pressedNow = touching ? touches[0].phase == TouchPhase::Began : Input::MouseWentDown();
  // A finger that is already down when listening starts is ignored until it lifts; a press that
  // begins in this very update is taken at once.
  if (!_mouseDown && !_liftedSince && !pressedNow) return;
  const Vec2 screen = !touches.empty() ? touches[0].position : Input::MousePosition();
  const Vec3 world = ToWorld(_camera.Get(), screen);
  const Vec3 point(world.x, world.y, 0);
  if (_mouseDown) {
    // Measured from the last point told, so slow movement adds up: with steps of 0.0004 the third
    // one, at 0.0012, moves the tool.
    if (glm::distance(_lastPos, point) > kStillDistance) {
      if (_dragTarget) _dragTarget->MoveTo(point);
      _lastPos = point;
      _onMove();
    }
    return;
  }
  // Set before the callback, because the callback may call Reset, and its cleared flags must be
  // the ones that last.
  _mouseDown = true;
  _lastPos = point;
  _onBeginMove(Vec2(point));
}

InputSwipeSingleHandle::InputSwipeSingleHandle(std::function<void()> onBeginSwipe, std::function<void()> onSwipe,
                                               std::function<void()> onEndSwipe)
    : _onBeginSwipe(std::move(onBeginSwipe)), _onSwipe(std::move(onSwipe)), _onEndSwipe(std::move(onEndSwipe)) {}

bool InputSwipeSingleHandle::EndTouch() {
  for (const Touch& touch : Input::Touches()) {
    if (touch.IsDown()) return false;
  }
  return !Input::IsMouseHeld();
}

// The start point moves along, so each step adds only its own length and going back counts too:
// from 100 to 160 and back to 100 adds 120. The total is not cleared by a new press.
void InputSwipeSingleHandle::MoveStep(Vec2 point) {
  swipeDistance = glm::distance(touchStartPos, point);
  totalDistance += swipeDistance;
  touchStartPos = point;
  _onSwipe();
}

void InputSwipeSingleHandle::Update() {
  const auto touches = Input::Touches();
  if (touches.empty()) {
    if (Input::MouseWentDown()) {
      touchStartPos = Input::MousePosition();
      swipeDistance = 0;
      _isMouseDown = true;
      _onBeginSwipe();
    } else if (Input::IsMouseHeld() && _isMouseDown) {
      MoveStep(Input::MousePosition());
    } else if (Input::MouseWentUp() && std::exchange(_isMouseDown, false)) {
      _onEndSwipe();
    }
    return;
  }
  const Touch& touch = touches[0];
  switch (touch.phase) {
    case TouchPhase::Began:
      touchStartPos = touch.position;
      swipeDistance = 0;
      _isMouseDown = true;
      _onBeginSwipe();
      break;
    case TouchPhase::Moved:
    // A resting finger reports a step of length 0, which lets the owner notice that the travel has
    // stopped growing.
    case TouchPhase::Stationary:
      if (_isMouseDown) MoveStep(touch.position);
      break;
    case TouchPhase::Ended:
      _isMouseDown = false;
      _onEndSwipe();
      break;
    case TouchPhase::Canceled: break;
  }
}

InputSwipeDoubleHandle::InputSwipeDoubleHandle(std::function<void()> onBeginSwipe, std::function<void()> onSwipe,
                                               std::function<void()> onEndSwipe)
    : _onBeginSwipe(std::move(onBeginSwipe)), _onSwipe(std::move(onSwipe)), _onEndSwipe(std::move(onEndSwipe)) {}

// Returns true when the frame belongs to the wheel, and Update then leaves the fingers alone. Two
// notches on a screen 1000 high add 2 * 0.03 * 1000 = 60 pixels.
bool InputSwipeDoubleHandle::WheelPinch() {
  constexpr float kScreenShareOfANotch = 0.03f;
  constexpr double kRestSeconds = 0.4;
  const float notches = std::abs(Input::WheelDelta().y);
  const double now = Clock::RealSeconds();
  if (notches == 0) {
    // Pauses between notches belong to the same pinch: after a notch at 10.0 seconds it is still
    // under way at 10.3 and ends at 10.5.
    if (!_isWheeling || now - _lastNotchSeconds < kRestSeconds) return _isWheeling;
    _isWheeling = false;
    _onEndSwipe();
    return true;
  }
  // While two fingers are pinching the wheel is ignored, so one pinch does not begin inside
  // another.
  if (_isBegin) return false;
  _lastNotchSeconds = now;
  if (!std::exchange(_isWheeling, true)) _onBeginSwipe();
  _totalDistance += notches * kScreenShareOfANotch * static_cast<float>(Screen::Height());
  _onSwipe();
  return true;
}

void InputSwipeDoubleHandle::Update() {
  if (WheelPinch()) return;
  const auto touches = Input::Touches();
  if (touches.size() == 2) {
    const Touch& first = touches[0];
    const Touch& second = touches[1];
    // The fingers seldom land in the same frame, so the pinch begins when either one arrives and
    // the other is there.
    if ((first.phase == TouchPhase::Began || second.phase == TouchPhase::Began) && !_isBegin) {
      initialTouch1Pos = first.position;
      initialTouch2Pos = second.position;
      initialDistance = glm::distance(first.position, second.position);
      _isBegin = true;
      _onBeginSwipe();
      return;
    }
    if (first.phase == TouchPhase::Moved && second.phase == TouchPhase::Moved && _isBegin) {
      const float distance = glm::distance(first.position, second.position);
      // Opening and closing both add, since the reference distance moves along: 200 to 260 to 220
      // gives 60 + 40 = 100.
      _totalDistance += std::abs(distance - initialDistance);
      initialTouch1Pos = first.position;
      initialTouch2Pos = second.position;
      initialDistance = distance;
      _onSwipe();
      return;
    }
    if (first.phase != TouchPhase::Ended && second.phase != TouchPhase::Ended) return;
  }
  // Reached when one of two fingers lifts or when their number is not two, so a third finger ends
  // the pinch as well.
  if (std::exchange(_isBegin, false)) _onEndSwipe();
}

}  // namespace velmora::ASMR

/*
 * Moves a content rectangle within a viewport by finger, wheel, scrollbar or its own speed.
 * Measure brings both rectangles into the viewport's space, and Overshoot derives from them the
 * way back at the ends, on which dragging, the wheel and coasting rely. The input handlers move
 * the content at once; LateUpdate then lets it coast or, during a drag, follows the finger's
 * speed, and last reports what changed to the bars and the listeners.
 */
#include "engine/canvas/controls/scroll_view.h"

#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/input/raycaster.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

// In units a second; anything slower is set to zero, so that coasting comes to an end.
constexpr float kRestSpeed = 1;
// Distances below this are rounding.
constexpr float kTolerance = 0.01f;
// How quickly, per second, the remembered speed follows the finger's.
constexpr float kSpeedTracking = 20;
constexpr float kRubberStiffness = 0.55f;

// How far the content follows a finger that pulls it beyond its end: ever less, and never a whole view.
float Rubber(float pull, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.
  return std::copysign((1 - 1 / (std::abs(pull) * kRubberStiffness / viewSize + 1)) * viewSize, pull);
}

}  // namespace

void ScrollView::DescribeFields(FieldBuilder<ScrollView> fields) {
  fields.Add("content", &ScrollView::_content).Add("viewport", &ScrollView::_viewport);
  fields.Add("horizontal", &ScrollView::_horizontal).Add("vertical", &ScrollView::_vertical);
  fields.Add("horizontalBar", &ScrollView::_horizontalBar).Add("verticalBar", &ScrollView::_verticalBar);
  fields.Add("movement", &ScrollView::_movement).Add("elasticity", &ScrollView::_elasticity);
  fields.Add("inertia", &ScrollView::_inertia).Add("deceleration", &ScrollView::_deceleration);
  fields.Add("wheelStep", &ScrollView::_wheelStep);
}

Ref<RectTransform> ScrollView::Content() const {
  // Looked up until it is found, then kept.
  if (!_content) _content = Find<RectTransform>("Viewport/Content");
  return _content;
}

Ref<RectTransform> ScrollView::Viewport() const {
  if (_viewport) return _viewport;
  // Content() has to come first, as it fills the _content that is read after it.
  Node* parent = Content() ? _content->OwnNode().ParentPointer() : nullptr;
  return parent ? parent->GetRect() : GetRect();
}

Vec2 ScrollView::NormalizedPosition() const {
  if (!Content()) return Vec2(0);
  const auto [view, content] = Measure();
  Vec2 position;
  for (const int axis : {0, 1}) {
    const float passed = view.Min()[axis] - content.Min()[axis];
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // Content of 300 in a view of 100, with 50 passed, is at 50 / 200 = 0.25. Content that fits
    // leaves nothing to divide by, so it is at 0 or 1.
    position[axis] = hidden > kTolerance ? passed / hidden : passed > kTolerance ? 1 : 0;
  }
  return position;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetNormalizedAlong(0, position.x);
  SetNormalizedAlong(1, position.y);
}

void ScrollView::OnDragPossible(const PointerEvent&) { StopMovement(); }

bool ScrollView::WantsDrag(const PointerEvent& event) const {
  const Vec2 moved = glm::abs(event.position - event.pressPosition);
  // The longer way decides the axis, and a tie counts as vertical; a list that scrolls only
  // vertically thus declines a sideways pull.
  return Scrolls(moved.x > moved.y ? 0 : 1);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  if (!Content() || !IsActiveAndEnabled()) return;
  _dragging = true;
  _fingerAtStart = FingerAt(event);
  _contentAtStart = _lastPosition = _content->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!_dragging || !Content()) return;
  // Counted from the start of the drag rather than from the last event, so that the rubber's
  // resistance does not add up.
  Vec2 position = _contentAtStart + FingerAt(event) - _fingerAtStart;
  const Vec2 back = Overshoot(position - _content->AnchoredPosition());
  position += back;
  if (_movement == ScrollMovement::Elastic) {
    // The position now lies at the end, and this lets it out again by a part of the pull: 100 too
    // far in a view of 100 shows as about 35.
    position -= Vec2(Rubber(back.x, Viewport()->Width()), Rubber(back.y, Viewport()->Height()));
  }
  MoveContent(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { _dragging = false; }

void ScrollView::OnWheel(const PointerEvent& event) {
  if (!Content() || _dragging) return;
  // The usual wheel has one axis, which then serves a sideways list too.
  const Vec2 notches = _vertical ? -event.wheel : Vec2(event.wheel.y - event.wheel.x, 0);
  const Vec2 shift = notches * _wheelStep;
  StopMovement();
  // Overshoot cuts the step at the end: with 30 units left, a shift of 90 gets -60 added. The
  // wheel therefore does not stretch elastic content.
  MoveContent(_content->AnchoredPosition() + shift + Overshoot(shift));
}

void ScrollView::OnEnable() {
  if (_horizontalBar) _horizontalBar->onValueChanged += Bind(this, &ScrollView::SetHorizontalNormalizedPosition);
  if (_verticalBar) _verticalBar->onValueChanged += Bind(this, &ScrollView::SetVerticalNormalizedPosition);
  // Makes the next LateUpdate bring the layout up to date and report, even if nothing has moved.
  _reported.reset();
}

void ScrollView::OnDisable() {
  if (_horizontalBar) _horizontalBar->onValueChanged.RemoveOwner(this);
  if (_verticalBar) _verticalBar->onValueChanged.RemoveOwner(this);
  _dragging = false;
  StopMovement();
}

void ScrollView::LateUpdate() {
  if (!Content()) return;
  // Content that was filled in this frame has yet to get its size, and would be pulled back for nothing.
  if (!_reported || Overshoot(Vec2(0)) != Vec2(0)) LayoutController::UpdateBelow(OwnNode());

  const float seconds = Time::UnscaledDeltaTime();
  if (seconds > 0 && !_dragging) Coast(seconds);
  if (seconds > 0 && _dragging && _inertia) {
    // At 60 frames a second this takes over a third of the difference, so that a single uneven
    // frame does not decide how fast the content is let go.
    _velocity = Lerp(_velocity, (_content->AnchoredPosition() - _lastPosition) / seconds, seconds * kSpeedTracking);
  }
  _lastPosition = _content->AnchoredPosition();
  ReportChange();
}

void ScrollView::Join(CanvasParts& parts) {
  if (Enabled()) parts.isControl = true;
}

ScrollView::Frame ScrollView::Measure() const {
  const Ref<RectTransform> viewport = Viewport();
  const Rect view = viewport->LocalRect();
  Vec2 min = _content->LocalRect().Min(), max = _content->LocalRect().Max();
  // Through local poses rather than the world, so that it also holds while a popup is scaled to nothing.
  for (const Node* node = &_content->OwnNode(); node && node != &viewport->OwnNode(); node = node->ParentPointer()) {
    // Takes the corners into the parent's space by position and scale alone; rotation is not
    // counted. At position 10 and scale 2, 0 to 50 becomes 10 to 110.
    min = Vec2(node->LocalPosition()) + min * Vec2(node->LocalScale());
    max = Vec2(node->LocalPosition()) + max * Vec2(node->LocalScale());
  }
  const Vec2 missing = glm::max(view.Size() - (max - min), Vec2(0));
  // The pivot shares out what is missing: content 60 high in a view of 100, with its pivot at the
  // top, gets all 40 below it and so comes to rest at the top.
  return {view, Rect::FromMinMax(min - missing * _content->Pivot(), max + missing * (1.f - _content->Pivot()))};
}

Vec2 ScrollView::Overshoot(Vec2 shift) const {
  Vec2 back(0);
  if (_movement == ScrollMovement::Unrestricted) return back;
  const auto [view, content] = Measure();
  for (const int axis : {0, 1}) {
    if (!Scrolls(axis)) continue;
    const float lowGap = content.Min()[axis] + shift[axis] - view.Min()[axis];
    const float highGap = view.Max()[axis] - content.Max()[axis] - shift[axis];
    // A positive gap is bare view at that end. Measure makes the content at least as large as the
    // view, so both gaps cannot be positive at once.
    back[axis] = lowGap > kTolerance ? -lowGap : highGap > kTolerance ? highGap : 0;
  }
  return back;
}

Vec2 ScrollView::FingerAt(const PointerEvent& event) const {
  // Taken in the viewport's space because the content itself moves during the drag.
  return ScreenToLocalPoint(Viewport()->OwnNode(), event.position, event.EventCamera());
}

void ScrollView::MoveContent(Vec2 position) {
  const Vec2 now = _content->AnchoredPosition();
  _content->SetAnchoredPosition({_horizontal ? position.x : now.x, _vertical ? position.y : now.y});
}

void ScrollView::SetNormalizedAlong(int axis, float position) {
  if (!Content()) return;
  // The shift below depends on the content's size, which has to be current.
  LayoutController::UpdateBelow(OwnNode());
  const auto [view, content] = Measure();
  Vec2 anchored = _content->AnchoredPosition();
  // Puts the content's low edge at the hidden length times the position before the view's: 300 in
  // a view of 100, at 0.25, starts 50 before it.
  anchored[axis] += view.Min()[axis] - position * (content.Size()[axis] - view.Size()[axis]) - content.Min()[axis];
  _content->SetAnchoredPosition(anchored);
  _velocity[axis] = 0;
}

// Its speed falls by the same share every moment, so what it covers is the speed over the rate at which it falls.
float ScrollView::CoastLength(float speed) const {
  if (!_inertia || _deceleration <= 0 || _deceleration >= 1) return 0;
  // With 0.135 left after a second, the divisor is about 2, so a speed of 1000 covers about 500
  // units.
  return speed / -std::log(_deceleration);
}

void ScrollView::Coast(float seconds) {
  const Vec2 back = Overshoot(Vec2(0));
  if (back == Vec2(0) && _velocity == Vec2(0)) return;

  const Vec2 start = _content->AnchoredPosition();
  Vec2 position = start;
  for (const int axis : {0, 1}) {
    float& speed = _velocity[axis];
    if (_movement == ScrollMovement::Elastic && back[axis] != 0) {
      position[axis] = SmoothDamp(start[axis], start[axis] + back[axis], speed, _elasticity, seconds);
    } else {
      // The power makes the loss independent of the frame rate: two half seconds leave as much
      // speed as one whole.
      speed = _inertia ? speed * std::pow(_deceleration, seconds) : 0;
      position[axis] += speed * seconds;
    }
    if (std::abs(speed) < kRestSpeed) speed = 0;
  }
  if (_movement == ScrollMovement::Clamped) {
    const Vec2 beyond = Overshoot(position - start);
    position += beyond;
    // Stops only the axis that ran into its end; the other coasts on.
    _velocity *= Vec2(beyond.x == 0, beyond.y == 0);
  }
  MoveContent(position);
}

void ScrollView::ReportChange() {
  const Frame frame = Measure();
  if (frame == _reported) return;
  // Stored before the listeners run, so that a move made by one of them is reported in the next
  // frame.
  _reported = frame;

  const Vec2 position = NormalizedPosition();
  const Vec2 shown = frame.view.Size() / glm::max(frame.content.Size(), Vec2(kTolerance));
  for (const int axis : {0, 1}) {
    if (Scrollbar* bar = axis == 0 ? _horizontalBar : _verticalBar) {
      bar->SetHandleSize(shown[axis]);
      // With a notification, the bar would call SetNormalizedAlong, which sets the speed to zero
      // and would end the coasting.
      bar->SetValueWithoutNotify(position[axis]);
    }
  }
  onValueChanged(position);
}

}  // namespace velmora

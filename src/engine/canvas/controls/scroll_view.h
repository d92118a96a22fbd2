#pragma once

#include <optional>

#include "engine/canvas/canvas_element.h"
#include "engine/input/pointer_event.h"

namespace velmora {

class Scrollbar;

// What happens at the content's ends: it springs back, it stops dead, or nothing.
NAMED_ENUM(ScrollMovement, Elastic, Clamped, Unrestricted);

// Moves its content under the finger or the wheel, and lets it coast. It scrolls vertically unless told otherwise, and
// cuts nothing off: the viewport carries a RectMask.
class ScrollView : public CanvasElement, public DragHandler, public WheelHandler {
 public:
  static void DescribeFields(FieldBuilder<ScrollView> fields);

  // Unless given, the content is the node "Viewport/Content", and the viewport is the content's parent.
  Ref<RectTransform> Content() const;
  void SetContent(RectTransform* content) { _content = content; }
  Ref<RectTransform> Viewport() const;
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }

  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool vertical) { _vertical = vertical; }
  ScrollMovement Movement() const { return _movement; }
  void SetMovement(ScrollMovement movement) { _movement = movement; }
  float Elasticity() const { return _elasticity; }
  // How far a notch of the wheel moves it.
  float WheelStep() const { return _wheelStep; }
  void SetWheelStep(float step) { _wheelStep = step; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool inertia) { _inertia = inertia; }
  // How far the content, let go at `speed` units a second, coasts before it stops, if no end stops it first.
  float CoastLength(float speed) const;

  // (0, 0) shows the content's bottom left corner and (1, 1) its top right; it is beyond these while overstretched.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float position) { SetNormalizedAlong(0, position); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float position) { SetNormalizedAlong(1, position); }

  // Of the content, in units a second.
  Vec2 Velocity() const { return _velocity; }
  void SetVelocity(Vec2 velocity) { _velocity = velocity; }
  void StopMovement() { _velocity = Vec2(0); }
  bool IsDragging() const { return _dragging; }

  void OnDragPossible(const PointerEvent& event) override;
  bool WantsDrag(const PointerEvent& event) const override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnWheel(const PointerEvent& event) override;

  // With the normalised position, in each frame in which the content has moved or changed its size, for any reason.
  Multicast<Vec2> onValueChanged;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The viewport and the content in the viewport's space; content smaller than the view counts as large as the view.
  struct Frame {
    bool operator==(const Frame&) const = default;

    Rect view;
    Rect content;
  };

  void Join(CanvasParts& parts) override;
  bool Scrolls(int axis) const { return axis == 0 ? _horizontal : _vertical; }
  Frame Measure() const;
  // The move that would bring the content back within its ends after it had moved by `shift`.
  Vec2 Overshoot(Vec2 shift) const;
  Vec2 FingerAt(const PointerEvent& event) const;
  void MoveContent(Vec2 position);
  void SetNormalizedAlong(int axis, float position);
  void Coast(float seconds);
  void ReportChange();

  mutable Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  Ref<Scrollbar> _horizontalBar;
  Ref<Scrollbar> _verticalBar;
  ScrollMovement _movement = ScrollMovement::Elastic;
  float _elasticity = 0.1f;      // Roughly the seconds it takes to spring back.
  float _deceleration = 0.135f;  // The part of its speed that is left after a second.
  float _wheelStep = 90;
  bool _horizontal = false;
  bool _vertical = true;
  bool _inertia = true;

  bool _dragging = false;
  Vec2 _velocity{0};
  Vec2 _fingerAtStart{0};
  Vec2 _contentAtStart{0};
  Vec2 _lastPosition{0};
  std::optional<Frame> _reported;
};

}  // namespace velmora

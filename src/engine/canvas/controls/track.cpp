/*
 * Translates between finger positions, fractions along the track and anchors, so that derived
 * controls can work in fractions whatever the direction.
 */
#include "engine/canvas/controls/track.h"

#include "engine/input/raycaster.h"

namespace velmora {

void Track::SetDirection(TrackDirection direction) {
  _direction = direction;
  Show();
}

float Track::FractionAt(const PointerEvent& event, const RectTransform* part) const {
  Node& area = part ? *part->OwnNode().ParentPointer() : OwnNode();
  const Rect rect = area.GetRect()->LocalRect();
  const Vec2 point = ScreenToLocalPoint(area, event.position, event.EventCamera());
  return Oriented(InverseLerp(rect.Min()[Axis()], rect.Max()[Axis()], point[Axis()]));
}

void Track::Span(RectTransform& part, float from, float to) const {
  Vec2 min = part.AnchorMin(), max = part.AnchorMax();
  // Reversed directions swap the ends, so they are sorted again: 0.2 to 0.5 from right to left
  // becomes 0.8 and 0.5, stored as 0.5 and 0.8.
  min[Axis()] = std::min(Oriented(from), Oriented(to));
  max[Axis()] = std::max(Oriented(from), Oriented(to));
  part.SetAnchors(min, max);
}

int Track::Axis() const {
  return _direction == TrackDirection::LeftToRight || _direction == TrackDirection::RightToLeft ? 0 : 1;
}

// Its own inverse, so it serves both for reading a finger and for placing a part.
float Track::Oriented(float fraction) const {
  return _direction == TrackDirection::RightToLeft || _direction == TrackDirection::TopToBottom ? 1 - fraction
                                                                                                : fraction;
}

}  // namespace velmora

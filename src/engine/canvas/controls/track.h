#pragma once

#include "engine/canvas/selectable.h"

namespace velmora {

NAMED_ENUM(TrackDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

// A control along which a finger moves something: the common part of sliders and scrollbars. Its parts are placed by
// their anchors, within their own parents.
class Track : public Selectable, public DragHandler {
 public:
  DERIVED_FIELDS(Track, Selectable, _direction);

  TrackDirection Direction() const { return _direction; }
  void SetDirection(TrackDirection direction);

  bool WantsDrag(const PointerEvent&) const override { return IsInteractable(); }
  void OnFieldsChanged() override { Show(); }

 protected:
  void OnEnable() override { Show(); }

  // How far along the track the finger is, as a fraction of the parent of `part`, or without one of the track itself.
  float FractionAt(const PointerEvent& event, const RectTransform* part) const;
  // Stretches a part between two fractions of the track.
  void Span(RectTransform& part, float from, float to) const;
  virtual void Show() = 0;

 private:
  int Axis() const;
  float Oriented(float fraction) const;

  TrackDirection _direction = TrackDirection::LeftToRight;
};

}  // namespace velmora

#pragma once

#include "engine/canvas/controls/track.h"

namespace velmora {

// A handle that covers part of its track. The value runs from 0 to 1.
class Scrollbar : public Track {
 public:
  DERIVED_FIELDS(Scrollbar, Track, _value, _handleSize, _handle);

  float Value() const { return _value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The fraction of the track that the handle covers.
  float HandleSize() const { return _handleSize; }
  void SetHandleSize(float size);
  void SetHandle(RectTransform* handle);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  Multicast<float> onValueChanged;

 private:
  float HandleStart() const { return _value * (1 - _handleSize); }
  void Show() override;

  float _value = 0;
  float _handleSize = 0.2f;
  Ref<RectTransform> _handle;
  // How far from the handle's start the finger holds it.
  float _grip = 0;
};

}  // namespace velmora

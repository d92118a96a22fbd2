#pragma once

#include "engine/canvas/controls/track.h"

namespace velmora {

class Image;

// A value between two limits; with interactable="false", a progress bar. It shows the value by stretching `fillRect`,
// by uncovering `fillImage`, and by moving `handle`, whichever it has.
class Slider : public Track {
 public:
  static void DescribeFields(FieldBuilder<Slider> fields);

  float Value() const { return _value; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float NormalizedValue() const { return InverseLerp(_min, _max, _value); }
  void SetNormalizedValue(float fraction) { SetValue(Lerp(_min, _max, fraction)); }

  float MinValue() const { return _min; }
  void SetMinValue(float min);
  float MaxValue() const { return _max; }
  void SetMaxValue(float max);
  void SetWholeNumbers(bool whole);

  Ref<RectTransform> FillRect() const { return _fillRect; }
  void SetFillRect(RectTransform* fill);
  Ref<RectTransform> Handle() const { return _handle; }
  void SetHandle(RectTransform* handle);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  Multicast<float> onValueChanged;

 private:
  void Set(float value, bool notify);
  void Show() override;

  float _value = 0;
  float _min = 0;
  float _max = 1;
  bool _wholeNumbers = false;
  Ref<RectTransform> _fillRect;
  Ref<Image> _fillImage;
  Ref<RectTransform> _handle;
};

}  // namespace velmora

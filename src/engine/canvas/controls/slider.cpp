/*
 * Keeps a value between two limits and shows it through a fill, an image and a handle. New values
 * and new limits alike go through Set, so moving a limit can change the value and call the
 * listeners too.
 */
#include "engine/canvas/controls/slider.h"

#include "engine/canvas/image.h"

namespace velmora {

void Slider::DescribeFields(FieldBuilder<Slider> fields) {
  Track::DescribeFields(fields);
  fields.Add("value", &Slider::_value).Add("min", &Slider::_min).Add("max", &Slider::_max);
  fields.Add("wholeNumbers", &Slider::_wholeNumbers).Add("handle", &Slider::_handle);
  fields.Add("fillRect", &Slider::_fillRect).Add("fillImage", &Slider::_fillImage);
}

void Slider::SetMinValue(float min) {
  _min = min;
  SetValue(_value);
}

void Slider::SetMaxValue(float max) {
  _max = max;
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  SetValue(_value);
}

void Slider::SetFillRect(RectTransform* fill) {
  _fillRect = fill;
  Show();
}

void Slider::SetHandle(RectTransform* handle) {
  _handle = handle;
  Show();
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Track::OnPointerDown(event);
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (IsInteractable()) SetNormalizedValue(FractionAt(event, _handle ? _handle : _fillRect));
}

void Slider::Set(float value, bool notify) {
  // Progress of nothing out of nothing shows as empty.
  if (std::isnan(value)) value = _min;
  // Rounded before it is clamped, so the limits win: 2.7 with a maximum of 2.5 becomes 3, then
  // 2.5.
  value = Clamp(_wholeNumbers ? std::round(value) : value, _min, _max);
  const bool changed = std::exchange(_value, value) != value;
  // Needed for an unchanged value too, since a moved limit changes the fraction: 5 is half of 10
  // but a quarter of 20.
  Show();
  if (changed && notify) onValueChanged(value);
}

void Slider::Show() {
  const float fraction = NormalizedValue();
  if (_fillRect) Span(*_fillRect, 0, fraction);
  if (_fillImage) _fillImage->SetFillAmount(fraction);
  if (_handle) Span(*_handle, fraction, fraction);
}

}  // namespace velmora

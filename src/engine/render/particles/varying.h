#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/fields.h"

namespace velmora {

// A number or colour that may change over time and differ from particle to particle. As text:
//   "2"                 a constant           "1..3"          by chance, between two
//   "0:1 0.8:1 1:0"     time:value keys      "#F00|#0F0|#00F"  by chance, one of several
// Either side of ".." or "|" may be keys. In JSON it is {"value": text}.
template <class T>
class Varying {
 public:
  Varying(T constant = T{}) : _tracks{{{0, constant}}} {}
  Varying(T low, T high) : _tracks{{{0, low}}, {{0, high}}} {}

  // Throws std::invalid_argument.
  static Varying Parse(std::string_view text);
  std::string ToText() const;

  // `time` and `chance` both run from 0 to 1.
  T Evaluate(float time, float chance = 0) const;

  bool operator==(const Varying&) const = default;

 private:
  struct Key {
    float time;
    T value;

    bool operator==(const Key&) const = default;
  };
  using Track = std::vector<Key>;

  static Track ParseTrack(std::string_view text);
  static T ValueAt(const Track& track, float time);

  std::vector<Track> _tracks;
  bool _picksOne = false;
};

using MinMaxCurve = Varying<float>;
using MinMaxGradient = Varying<Color>;

template <class T>
struct FieldTraits<Varying<T>> {
  static void FromText(Varying<T>& value, std::string_view text, FieldContext&) { value = Varying<T>::Parse(text); }
  static void FromJson(Varying<T>& value, const Json& json, const JsonOptions&) {
    value = Varying<T>::Parse((json.IsObject() ? json["value"] : json).AsString());
  }
  static Json ToJson(const Varying<T>& value, const JsonOptions&) { return Json::Object{{"value", value.ToText()}}; }
};

}  // namespace velmora

#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

// clang-format off
enum class Ease {
  Linear = 1,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr float kDefaultOvershoot = 1.70158f;

// Maps progress from 0 to 1 to the eased progress. The overshoot shapes the Back eases.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
std::optional<Ease> ParseEase(std::string_view name);

// A smooth curve through keys, level before the first and after the last.
class Curve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;

    bool operator==(const Key&) const = default;
  };

  Curve() = default;
  Curve(std::initializer_list<Key> keys);
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  void AddKey(Key key);
  const std::vector<Key>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }
  float EndTime() const { return _keys.empty() ? 0 : _keys.back().time; }
  float Evaluate(float time) const;
  bool operator==(const Curve&) const = default;

 private:
  std::vector<Key> _keys;
};

}  // namespace velmora

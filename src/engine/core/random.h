#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A seedable source of chance (xoshiro128**) that gives the same draws on every machine.
class RandomGenerator {
 public:
  explicit RandomGenerator(int64_t seed = 0) { Seed(seed); }

  void Seed(int64_t seed);
  std::string SaveState() const;
  // False, with nothing changed, for a text that SaveState did not write.
  bool RestoreState(std::string_view state);

  uint32_t NextBits();
  // From `min` up to but not including `max`; `min` when they are equal. A reversed range runs from `min` downwards.
  int Range(int min, int max);
  // Both ends included.
  float Range(float min, float max);
  float Value();
  // From 0 up to but not including 1.
  double NextDouble();

  template <class Items>
  void Shuffle(Items& items) {
    using std::swap;
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) swap(items[i], items[Range(0, i + 1)]);
  }

 private:
  std::array<uint32_t, 4> _state{};
};

// The game's shared generator. Main thread only.
namespace Random {

RandomGenerator& Shared();

inline void Seed(int64_t seed) { Shared().Seed(seed); }
inline std::string SaveState() { return Shared().SaveState(); }
inline bool RestoreState(std::string_view state) { return Shared().RestoreState(state); }
inline int Range(int min, int max) { return Shared().Range(min, max); }
inline float Range(float min, float max) { return Shared().Range(min, max); }
inline float Value() { return Shared().Value(); }

}  // namespace Random

}  // namespace velmora

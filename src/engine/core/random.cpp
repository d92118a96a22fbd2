/*
 * Draws repeatable random numbers from four 32-bit words of state. Seed or RestoreState sets the
 * words, and the draws take their bits from NextBits, so the number and order of calls decide the
 * sequence.
 */
#include "engine/core/random.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"

namespace velmora {
namespace {

// SplitMix64, which turns seeds that lie close together into unrelated states.
uint64_t NextMixed(uint64_t& counter) {
  uint64_t mixed = counter += 0x9E3779B97F4A7C15;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
  return mixed ^ (mixed >> 31);
}

}  // namespace

void RandomGenerator::Seed(int64_t seed) {
  auto counter = static_cast<uint64_t>(seed);
  for (uint32_t& word : _state) word = static_cast<uint32_t>(NextMixed(counter) >> 32);
}

std::string RandomGenerator::SaveState() const { return fmt::format("{}", fmt::join(_state, "-")); }

bool RandomGenerator::RestoreState(std::string_view state) {
  const std::vector<std::string> words = Strings::Split(state, '-');
  // Words gather here so that a failure halfway leaves `_state` untouched.
  decltype(_state) restored{};
  if (words.size() != restored.size()) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    const auto word = Numbers::TryParseUInt64(words[i]);
    if (!word || *word > UINT32_MAX) return false;
    restored[i] = static_cast<uint32_t>(*word);
  }
  // From all zeros the generator would never move.
  if (restored == decltype(_state){}) return false;
  _state = restored;
  return true;
}

uint32_t RandomGenerator::NextBits() {
  auto& [a, b, c, d] = _state;
  // Drawn from `b` before it changes. The order of the steps below matters too, as later ones read
  // words already updated.
  const uint32_t result = std::rotl(b * 5, 7) * 9;
  const uint32_t shifted = b << 9;
  c ^= a;
  d ^= b;
  b ^= c;
  a ^= d;
  c ^= shifted;
  d = std::rotl(d, 11);
  return result;
}

int RandomGenerator::Range(int min, int max) {
  if (min == max) return min;
  const auto width = static_cast<uint64_t>(std::abs(int64_t{max} - min));
  // The top half of the 64-bit product picks the step: bits 0x80000000 with width 10 give 5.
  // Range(5, 2) has width 3 and yields 5, 4 or 3.
  const auto step = static_cast<int64_t>(NextBits() * width >> 32);
  return static_cast<int>(min < max ? min + step : min - step);
}

float RandomGenerator::Range(float min, float max) {
  return std::clamp(min + (max - min) * Value(), std::min(min, max), std::max(min, max));
}

float RandomGenerator::Value() {
  // 24 bits fit a float exactly, so both 0 and 1 can come up.
  constexpr uint32_t kLargest = (1U << 24) - 1;
  return static_cast<float>(NextBits() >> 8) / kLargest;
}

double RandomGenerator::NextDouble() { return NextBits() * 0x1p-32; }

RandomGenerator& Random::Shared() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace velmora

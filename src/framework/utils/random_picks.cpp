/*
 * Picks indexes by weight, deals distinct numbers and shuffles. A weighted pick makes a draw and
 * finds the weight that covers it, either through IndexCovering, which gives -1 for a draw beyond
 * the sum, or through SelectIndex, which throws. The pick by float weights draws from the side
 * generator and the others from the shared one, so an added or dropped draw shifts what later
 * callers of that generator get.
 */
#include "framework/utils/random_picks.h"

#include <numeric>
#include <stdexcept>

#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

template <class Weight, class Draw>
int SelectIndex(const std::vector<Weight>& weights, Draw draw) {
  if (weights.empty()) throw std::invalid_argument("Cannot perform selection on an empty collection");
  for (int i = 0; i < std::ssize(weights); ++i) {
    // The draw is what remains after the earlier weights. With {2, 3} a draw of 2 fails 2 < 2,
    // becomes 0 and gives index 1. A weight of 0 is never picked.
    if (draw < weights[i]) return i;
    draw -= weights[i];
  }
  throw std::invalid_argument("Weighted selection exceeded indexable range. Is your weightSum correct?");
}

int ClockSeed() { return static_cast<int>(DateTime::Now().Ticks()); }

}  // namespace

int SumOf(std::span<const int> weights) { return std::accumulate(weights.begin(), weights.end(), 0); }

int IndexCovering(std::span<const int> weights, int draw) {
  int sum = 0;
  for (int i = 0; i < std::ssize(weights); ++i) {
    sum += weights[i];
    // With {2, 0, 3}, draws 0 and 1 give index 0, draws 2 to 4 give index 2, and 5 gives -1.
    if (draw < sum) return i;
  }
  return -1;
}

RandomGenerator& SideRandom() {
  static RandomGenerator generator(ClockSeed());
  return generator;
}

namespace CommonUtils {

int RandomIndexByProbability(const std::vector<int>& weights) {
  // With {2, 3} a value of 0.5 makes 2.5, a reach of 3 and a draw of 2, hence index 1. A value of
  // 0 makes a draw of -1, which falls on index 0.
  const int reach = Numbers::CeilToInt(Random::Value() * static_cast<float>(SumOf(weights)));
  const int index = IndexCovering(weights, reach - 1);
  if (index < 0) DebugUtil::LogError("RandomIndexByProbability--------Error--------");
  return index;
}

int RandomIndexByWeight(const std::vector<int>& weights) {
  return IndexCovering(weights, Random::Range(1, SumOf(weights) + 1) - 1);
}

int GetRandomWeightResult(const std::vector<int>& weights) {
  // With {30, 20}, draws 0 to 29 give 0, 30 to 49 give 1, and the rest give 2, the list's length.
  const int index = IndexCovering(weights, Random::Range(0, 100));
  return index < 0 ? static_cast<int>(weights.size()) : index;
}

std::vector<int>& ListRandom(std::vector<int>& list) {
  const int last = static_cast<int>(list.size()) - 1;
  for (int& item : list) std::swap(item, list[Random::Range(0, last)]);
  return list;
}

std::vector<int> GenerateRandom(int count, int min, int max) {
  // Widened before subtracting, since the distance between two ints can overflow an int.
  const int64_t available = int64_t{max} - min;
  if (min >= max || count < 0 || available < count) {
    throw std::out_of_range(
        fmt::format("Range {} to {} ({} values), or count {} is illegal", min, max, available, count));
  }
  // Once, not for each draw: the clock need not move between two of them, and equal seeds would give related numbers.
  Random::Seed(ClockSeed());
  std::vector<int> numbers;
  // One draw per number, with no retries. `top` is above everything dealt so far, so it can
  // replace a repeat: for 3 numbers from 0 up to 5, draws of 1, 1 and 0 give 1, 3, 0. The highest
  // value can only come last, so the order is not a shuffle.
  for (int top = max - count; top < max; ++top) {
    const int draw = Random::Range(min, top + 1);
    numbers.push_back(ExtendMethods::Contains(numbers, draw) ? top : draw);
  }
  return numbers;
}

}  // namespace CommonUtils

namespace ExtendMethods {

int GetRandomWithPower(const std::vector<int>& powers) {
  int draw = 0;
  return GetRandomWithPower(powers, draw);
}

int GetRandomWithPower(const std::vector<int>& powers, int& randomValue) {
  randomValue = Random::Range(0, SumOf(powers));
  const int index = IndexCovering(powers, randomValue);
  if (index < 0) Log::Error("权值范围计算错误！");
  return index;
}

}  // namespace ExtendMethods

namespace IListExtensions {

int RandomIndex(size_t count) {
  if (count == 0) throw std::out_of_range("List needs at least one entry to call Random()");
  // A single entry is returned without a draw, which leaves the shared generator where it was.
  return count == 1 ? 0 : velmora::Random::Range(0, static_cast<int>(count));
}

int WeightedIndex(const std::vector<int>& weights, int weightSum) {
  if (weightSum < 1) weightSum = SumOf(weights);
  return SelectIndex(weights, velmora::Random::Range(0, weightSum));
}

int WeightedIndex(const std::vector<float>& weights, float weightSum) {
  if (weightSum <= 0) weightSum = std::accumulate(weights.begin(), weights.end(), 0.f);
  // If all weights are 0 the draw is 0, which no weight covers, so SelectIndex throws.
  return SelectIndex(weights, SideRandom().NextDouble() * weightSum);
}

}  // namespace IListExtensions
}  // namespace velmora

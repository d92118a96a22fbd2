#pragma once

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/random.h"

// Picks and shuffles. They differ in how they draw and in what they give when nothing can be picked, and levels are
// dealt with them, so none stands in for another.
namespace velmora {

int SumOf(std::span<const int> weights);
// The first index at which the running sum exceeds the draw, or -1.
int IndexCovering(std::span<const int> weights, int draw);
// A generator apart from the game's shared one, seeded from the clock.
RandomGenerator& SideRandom();

namespace CommonUtils {

// Both give -1 when nothing is picked.
int RandomIndexByProbability(const std::vector<int>& weights);
int RandomIndexByWeight(const std::vector<int>& weights);
// The weights are percentages; what they leave of 100 gives the list's length.
int GetRandomWeightResult(const std::vector<int>& weights);
// Shuffles in place.
std::vector<int>& ListRandom(std::vector<int>& list);
// `count` different numbers from `min` up to but not including `max`; throws std::out_of_range when there are not so
// many. It reseeds the shared generator from the clock.
std::vector<int> GenerateRandom(int count, int min, int max);

// A shuffled copy.
template <class T>
std::vector<T> RandomSortList(const std::vector<T>& list) {
  std::vector<T> shuffled;
  for (const T& item : list)
    shuffled.insert(shuffled.begin() + SideRandom().Range(0, static_cast<int>(shuffled.size()) + 1), item);
  return shuffled;
}

}  // namespace CommonUtils

namespace ExtendMethods {

// Shuffles evenly, in place unless `clone` is set, and gives the shuffled list.
template <class List>
List Shuffle(List& list, bool clone = false) {
  List shuffled = list;
  const int count = static_cast<int>(shuffled.size());
  for (int i = 0; i < count; ++i) std::iter_swap(shuffled.begin() + i, shuffled.begin() + Random::Range(i, count));
  if (!clone) list = shuffled;
  return shuffled;
}

// -1 when nothing is picked.
int GetRandomWithPower(const std::vector<int>& powers);
int GetRandomWithPower(const std::vector<int>& powers, int& randomValue);

inline bool Contains(std::span<const int> array, int value) { return std::ranges::find(array, value) != array.end(); }

}  // namespace ExtendMethods

namespace IListExtensions {

// Throws std::out_of_range for an empty list.
int RandomIndex(size_t count);
// A sum of 0 or less is worked out from the weights. Throw std::invalid_argument for an empty list, or when the draw
// falls beyond the weights because the sum given was too large.
int WeightedIndex(const std::vector<int>& weights, int weightSum);
int WeightedIndex(const std::vector<float>& weights, float weightSum);

template <class List>
auto Random(const List& list) {
  return list[RandomIndex(list.size())];
}

// One of those from `startIdx` on; a default element for an empty list.
template <class List>
typename List::value_type RandomPickOne(const List& list, int startIdx = 0) {
  const int count = static_cast<int>(list.size());
  if (count == 0) return {};
  return list[count == 1 ? 0 : velmora::Random::Range(std::clamp(startIdx, 0, count - 1), count)];
}

// In a list of three or more, no place is swapped with itself.
template <class List>
void Shuffle(List& list, int start, int end) {
  for (int i = end - 1; i > start;) {
    const int other = velmora::Random::Range(start, end);
    if (end >= 3 && other == i) continue;
    std::iter_swap(list.begin() + other, list.begin() + i--);
  }
}

template <class List>
void Shuffle(List& list) {
  Shuffle(list, 0, static_cast<int>(list.size()));
}

// `Weight` is int or float.
template <class List, class Weight, class WeightOf>
int WeightedSelectionIndex(const List& elements, Weight weightSum, WeightOf weight) {
  std::vector<Weight> weights;
  for (const auto& element : elements) weights.push_back(weight(element));
  return WeightedIndex(weights, weightSum);
}

template <class List, class Weight, class WeightOf>
auto WeightedSelection(const List& elements, Weight weightSum, WeightOf weight) {
  return elements[WeightedSelectionIndex(elements, weightSum, weight)];
}

}  // namespace IListExtensions
}  // namespace velmora

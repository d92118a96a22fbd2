#include "liveops/core/activities/activity_choice.h"

#include <algorithm>

#include "engine/core/random.h"

namespace velmora {

std::optional<int> DrawAvoiding(const std::vector<int>& choices, int last) {
  if (choices.empty()) return std::nullopt;
  const int first = choices.front();
  if (std::ranges::all_of(choices, [&](int value) { return value == first; })) return first;
  // Two different values leave at least one that is not the last.
  std::vector<int> others;
  for (int value : choices) {
    if (value != last) others.push_back(value);
  }
  return others[Random::Range(0, static_cast<int>(others.size()))];
}

}  // namespace velmora

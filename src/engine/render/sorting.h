#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Sorting layers are drawn one after another. From the back: Background, Default, UI, Effect, Top, Guide, Overlay.
// A layer's value is its place in that order, with Default at 0.
namespace SortingLayers {

inline constexpr int kDefault = 0;

// An unknown name is an engine error, and gives Default.
int FromName(std::string_view name);
const std::string& NameOf(int layer);

}  // namespace SortingLayers

// Where something stands in a camera's one drawing order: by layer, then order, then the farther first.
struct SortKey {
  int layer = SortingLayers::kDefault;
  int order = 0;
  float distance = 0;
};

// Negative when `a` is drawn first, zero when they tie.
int Compare(const SortKey& a, const SortKey& b);

}  // namespace velmora

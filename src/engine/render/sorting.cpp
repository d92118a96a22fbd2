/*
 * Translates sorting layers between names and values and compares sort keys. A name's index in one
 * list, less one, is its layer, so reordering that list changes both the values and the drawing
 * order.
 */
#include "engine/render/sorting.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace velmora {
namespace {

constexpr int kBackmostLayer = -1;

const auto& LayerNames() {
  static const auto names =
      std::to_array<std::string>({"Background", "Default", "UI", "Effect", "Top", "Guide", "Overlay"});
  return names;
}

}  // namespace

int SortingLayers::FromName(std::string_view name) {
  // No name at all is taken as Default without a report.
  if (name.empty()) return kDefault;
  const auto found = std::ranges::find(LayerNames(), name);
  if (found != LayerNames().end()) return kBackmostLayer + static_cast<int>(found - LayerNames().begin());
  EngineErrors::Report("There is no sorting layer named \"{}\"", name);
  return kDefault;
}

const std::string& SortingLayers::NameOf(int layer) {
  // A layer below -1 wraps round to a huge index, so the one check below catches both ends.
  const auto index = static_cast<size_t>(layer - kBackmostLayer);
  return LayerNames()[index < LayerNames().size() ? index : kDefault - kBackmostLayer];
}

int Compare(const SortKey& a, const SortKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer ? -1 : 1;
  if (a.order != b.order) return a.order < b.order ? -1 : 1;
  // The farther comes first: distances 10 and 5 give 0 - 1 = -1.
  return (a.distance < b.distance) - (a.distance > b.distance);
}

}  // namespace velmora

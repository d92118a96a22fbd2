#pragma once

#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "modes/triplematch/core/config/tmatch_config.h"

namespace velmora {

// How many items of each kind a level holds, in the order the kinds first appear: goals, fillers, then the random pool.
using LayoutResult = std::vector<std::pair<int, int>>;

// Works out the level's items from its layout row. A pool asked for more entries than it has takes them all.
LayoutResult BuildLayoutResult(const Rc::LayoutRc& layout, RandomGenerator& random);

// The first level's guide targets: up to three items of its kind, fewer when the level holds fewer.
template <class Item>
std::vector<Item> FirstGuideTargets(const std::vector<Item>& items, int kind, int (*idOf)(const Item&)) {
  std::vector<Item> targets;
  for (const Item& item : items) {
    if (idOf(item) == kind && targets.size() < 3) targets.push_back(item);
  }
  return targets;
}

}  // namespace velmora

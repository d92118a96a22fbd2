/*
 * Adds up a level's items in one list, where an id named more than once keeps its first place and
 * sums its counts. Goals and fillers are fixed by the row; the random pool is drawn on top of
 * them.
 */
#include "modes/triplematch/core/level/layout_result.h"

#include <algorithm>

namespace velmora {

namespace {

void Add(LayoutResult& result, int id, int count) {
  const auto found = std::find_if(result.begin(), result.end(), [&](const auto& entry) { return entry.first == id; });
  if (found == result.end()) {
    result.emplace_back(id, count);
  } else {
    found->second += count;
  }
}

// A count list shorter than its id list reads as 0 for the rest.
int At(const Rc::IntList& list, size_t index) { return index < list.size() ? list[index] : 0; }

}  // namespace

LayoutResult BuildLayoutResult(const Rc::LayoutRc& layout, RandomGenerator& random) {
  LayoutResult result;
  for (size_t i = 0; i < layout.TargetItemId.size(); ++i)
    Add(result, layout.TargetItemId[i], At(layout.TargetItemCnt, i));
  if (layout.NormalItemId) {
    for (size_t i = 0; i < layout.NormalItemId->size(); ++i) {
      Add(result, (*layout.NormalItemId)[i], At(layout.NormalItemCnt.value_or(Rc::IntList()), i));
    }
  }
  // Other level types return before anything is drawn from `random`.
  if (layout.LevelType != 2) return result;

  const size_t pool = layout.RandomItemId.size();
  const int low = std::min(layout.RandomItemIdCntMin, layout.RandomItemIdCntMax);
  // Range leaves out its upper end, hence the + 1: 3 to 5 draws from Range(3, 6).
  int count = random.Range(low, std::max(low, layout.RandomItemIdCntMax) + 1);
  std::vector<bool> chosen(pool, false);
  for (size_t i = 0; i < pool; ++i) {
    if (At(layout.RandomItemMustHold, i) == 1) {
      chosen[i] = true;
      // May go below zero: with a count of 2 and three must-hold entries, all three stay and
      // nothing more is drawn.
      --count;
    }
  }
  // Never more than the entries that are left.
  for (; count > 0; --count) {
    std::vector<size_t> open;
    for (size_t i = 0; i < pool; ++i) {
      if (!chosen[i]) open.push_back(i);
    }
    if (open.empty()) break;
    chosen[open[random.Range(0, static_cast<int>(open.size()))]] = true;
  }
  for (size_t i = 0; i < pool; ++i) {
    if (!chosen[i]) continue;
    // All or nothing: a count of 3 with a range of 3 gives 3 or 6.
    const int extra = random.Range(0, 2) == 1 ? At(layout.RandomItemCntRange, i) : 0;
    Add(result, layout.RandomItemId[i], At(layout.RandomItemCnt, i) + extra);
  }
  return result;
}

}  // namespace velmora

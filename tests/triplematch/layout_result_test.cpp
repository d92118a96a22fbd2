/*
 * Checks the item and count pairs built from hand-written level layouts, using fixed seeds so a
 * failure repeats, and the picking of the first level's guide targets.
 */
#include <gtest/gtest.h>

#include <set>

#include "modes/triplematch/core/level/layout_result.h"

namespace velmora {
namespace {

TEST(LayoutResult, SumsAKindListedTwiceAtItsFirstPlace) {
  RandomGenerator random(1);
  Rc::LayoutRc layout{.LevelType = 1, .TargetItemId = {4, 9}, .TargetItemCnt = {3, 6}};
  // Item 9 is already a target with 6, so these 3 make 9 in its earlier place; item 2 is new and
  // follows.
  layout.NormalItemId = Rc::IntList{9, 2};
  layout.NormalItemCnt = Rc::IntList{3, 3};
  EXPECT_EQ(BuildLayoutResult(layout, random), (LayoutResult{{4, 3}, {9, 9}, {2, 3}}));
}

TEST(LayoutResult, PoolTakesItsMustHoldEntryAndStaysInItsRange) {
  Rc::LayoutRc layout{.LevelType = 2,
                      .TargetItemId = {1},
                      .TargetItemCnt = {3},
                      .RandomItemId = {10, 11, 12, 13},
                      .RandomItemCnt = {3, 3, 3, 3},
                      .RandomItemCntRange = {3, 0, 0, 0},
                      .RandomItemMustHold = {1, 0, 0, 0},
                      .RandomItemIdCntMin = 2,
                      .RandomItemIdCntMax = 3};
  std::set<size_t> sizes;
  std::set<int> firstCounts;
  for (int seed = 0; seed < 200; ++seed) {
    RandomGenerator random(seed);
    const LayoutResult result = BuildLayoutResult(layout, random);
    // Index 0 holds the lone target, so the pool starts at 1.
    ASSERT_GE(result.size(), 2u);
    EXPECT_EQ(result[1].first, 10);
    firstCounts.insert(result[1].second);
    sizes.insert(result.size() - 1);
  }
  // Over the seeds both bounds must turn up, so the maximum is inclusive.
  EXPECT_EQ(sizes, (std::set<size_t>{2, 3}));
  // Item 10's range of 3 gives 3 or 3 + 3 = 6, never 4 or 5.
  EXPECT_EQ(firstCounts, (std::set<int>{3, 6}));
}

TEST(LayoutResult, APoolAskedForMoreThanItHoldsTakesItAll) {
  RandomGenerator random(3);
  Rc::LayoutRc layout{.LevelType = 2,
                      .RandomItemId = {10, 11},
                      .RandomItemCnt = {3, 3},
                      .RandomItemIdCntMin = 5,
                      .RandomItemIdCntMax = 6};
  EXPECT_EQ(BuildLayoutResult(layout, random), (LayoutResult{{10, 3}, {11, 3}}));
}

TEST(LayoutResult, FirstLevelRegistersTheTargetsThereAre) {
  const auto id = [](const int& item) { return item; };
  EXPECT_EQ(FirstGuideTargets<int>({71, 3, 71}, 71, +id), (std::vector<int>{71, 71}));
  // Four items match, but only three are taken; the two matches above fall short of that cap.
  EXPECT_EQ(FirstGuideTargets<int>({71, 71, 71, 71}, 71, +id).size(), 3u);
}

}  // namespace
}  // namespace velmora

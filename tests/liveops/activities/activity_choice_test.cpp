/*
 * Checks how an activity settles on its config row and on its drawn values: rows are found by id,
 * a record keeps the id it has, and a draw avoids the last run's value where it can. The random
 * draws are repeated over fixed seeds, so the sets compared are the same in each run.
 */
#include "liveops/core/activities/activity_choice.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "storage/records/activities/streak_records.h"

namespace velmora {
namespace {

struct Config {
  int Id = 0;
  int Layers = 0;
};

struct Mapping {
  int ActivityId = 0;
};

TEST(ActivityChoice, ALaterRowReplacesAnEarlierOneOfTheSameId) {
  ActivityConfigs<Config> configs;
  configs.Refill({std::make_shared<Config>(Config{1, 10}), std::make_shared<Config>(Config{2, 20}),
                  std::make_shared<Config>(Config{1, 30})});
  ASSERT_TRUE(configs.Find(1));
  EXPECT_EQ(configs.Find(1)->Layers, 30);
  EXPECT_EQ(configs.Find(2)->Layers, 20);
  EXPECT_FALSE(configs.Find(3));
  // A refill replaces the whole set, so ids from the one before are gone.
  configs.Refill({});
  EXPECT_FALSE(configs.Find(1));
}

TEST(ActivityChoice, ARecordKeepsItsRowAndTakesTheFirstMappingsOnlyWhenItHasNone) {
  StorageSandyTreasureActivity record;
  // Without a mapping the id stays 0, which counts as none; that is why 4 is taken next and 8 is
  // refused after it.
  ChooseActiveId(record, RowPtr<Mapping>{});
  EXPECT_EQ(record.ActiveId(), 0);
  ChooseActiveId(record, std::make_shared<const Mapping>(Mapping{4}));
  EXPECT_EQ(record.ActiveId(), 4);
  ChooseActiveId(record, std::make_shared<const Mapping>(Mapping{8}));
  EXPECT_EQ(record.ActiveId(), 4);
}

TEST(ActivityChoice, ADrawNeverRepeatsTheLastRunsValueWhenAnotherIsOffered) {
  struct Case {
    std::vector<int> choices;
    int last;
    std::set<int> expected;
  };
  const Case cases[] = {
      {{5, 5, 5}, 5, {5}},  // one value: taken even though the last run had it
      {{3, 7}, 3, {7}},
      {{3, 7, 9, 3}, 3, {7, 9}},
      {{3, 7, 9}, 0, {3, 7, 9}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // Enough seeds for each allowed value to turn up, while a forbidden one would show as an extra
    // member of the set.
    for (int seed = 0; seed < 200; ++seed) {
      Random::Seed(seed);
      seen.insert(*DrawAvoiding(c.choices, c.last));
    }
    EXPECT_EQ(seen, c.expected) << c.choices.size() << " choices, last " << c.last;
  }
  EXPECT_EQ(DrawAvoiding({}, 3), std::nullopt);
}

TEST(ActivityChoice, AValueIsDrawnOncePerRunAndKeptWithTheLast) {
  int kept = 0, last = 3;
  const auto draw = [&](const std::vector<int>& choices) {
    return DrawOnce(kept, choices, last, [&](int value) { kept = last = value; });
  };
  // With no choices the answer is -1 and the storing callback isn't called.
  EXPECT_EQ(draw({}), -1);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(last, 3) << "nothing drawn, nothing stored";

  EXPECT_EQ(draw({3, 7}), 7);
  EXPECT_EQ(kept, 7);
  EXPECT_EQ(last, 7);
  // The value kept is returned although 7 is no longer among the choices.
  EXPECT_EQ(draw({3, 9}), 7) << "the run keeps its value";

  // A 0 drawn reads as not drawn, and is drawn again.
  kept = 0;
  int keeps = 0;
  for (int i = 0; i < 2; ++i) DrawOnce(kept, {0}, last, [&](int value) { kept = value, ++keeps; });
  EXPECT_EQ(keeps, 2);
}

}  // namespace
}  // namespace velmora

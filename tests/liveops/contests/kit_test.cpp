/*
 * Checks two small helpers apart from the running game. Sheets of an activity are read from server
 * JSON into typed rows, and a list decides where to pin the player's own row. Neither test needs a
 * fixture.
 */
#include <gtest/gtest.h>

#include "liveops/contests/ranked_list.h"
#include "liveops/core/activities/activity_sub_modules.h"

namespace velmora {
namespace {

struct Prize {
  int Id = 0;
  std::vector<int> RewardIds;

  FIELDS(Prize, Id, RewardIds);
};

struct Crew : ActivitySubModules {
  Crew() {
    AddSheet<ActivityPublicConfig>("ActivityPublicConfig");
    AddSheet<Prize>("RankReward");
  }
};

TEST(ActivitySubModules, ReadsEachSheetUnderItsLowerCaseNameAndKeepsOneThatFails) {
  Crew crew;
  crew.InitFromServerData(R"({"activitypublicconfig": [{"Id": 4}], "rankreward": [{"id": 1, "rewardIds": [101, 5]}]})");
  ASSERT_EQ(crew.GetConfig<Prize>().size(), 1u);
  EXPECT_EQ(crew.GetConfig<Prize>()[0]->RewardIds, (std::vector<int>{101, 5}));
  EXPECT_EQ(crew.GetConfig<ActivityPublicConfig>()[0]->Id, 4);

  // The text "many" cannot become the int Id, so the prizes stay as they were, while the other
  // sheet of the same data still moves from 4 to 7.
  crew.InitFromServerData(R"({"activitypublicconfig": [{"Id": 7}], "rankreward": [{"id": "many"}]})");
  EXPECT_EQ(crew.GetConfig<ActivityPublicConfig>()[0]->Id, 7);
  ASSERT_EQ(crew.GetConfig<Prize>().size(), 1u) << "a sheet that cannot be read keeps its rows";

  crew.InitFromServerData("not json");
  EXPECT_EQ(crew.GetConfig<ActivityPublicConfig>()[0]->Id, 7) << "nothing to read keeps every sheet";

  // An empty array is a sheet with no rows, which differs from a sheet the data does not name.
  crew.InitFromServerData(R"({"rankreward": []})");
  EXPECT_FALSE(crew.FindConfig<ActivityPublicConfig>()) << "a sheet the entry lacks has none";
  EXPECT_TRUE(crew.FindConfig<Prize>()->empty());
  EXPECT_EQ(crew.SubModules(), (std::vector<std::string>{"ActivityPublicConfig", "RankReward"}));
}

TEST(RankedList, PinsThePlayersRowOnceItLeavesTheView) {
  // The trophy board: rows of 120, the player in place 30, a view of 700.
  const PinBounds bounds{.topFrom = 30 * 120 - 105, .bottomBelow = 30 * 120 + 15 - 700 - 0.01f};
  // The bounds come to 3495 and 2914.99. So 2914.98 still pins at the bottom, 2915 is just past
  // it, and 3495 itself already pins at the top.
  const struct {
    float offset;
    PinPlace place;
  } cases[] = {{0, PinPlace::Bottom},       {2914.98f, PinPlace::Bottom}, {2915, PinPlace::Hidden},
               {3494.9f, PinPlace::Hidden}, {3495, PinPlace::Top},        {5000, PinPlace::Top}};
  for (const auto& [offset, place] : cases) EXPECT_EQ(PlaceOfPinnedRow(offset, bounds), place) << offset;
}

}  // namespace
}  // namespace velmora

/*
 * Feeds JSON texts one after another into a single ActivityPublicConfigs and compares the row ids
 * it holds after each, so every step builds on the state the last one left.
 */
#include <gtest/gtest.h>

#include "liveops/core/activities/activity_public_config.h"

namespace velmora {
namespace {

std::vector<int> Ids(const ActivityPublicConfigs& configs) {
  std::vector<int> ids;
  for (const auto& row : configs.GetConfig()) ids.push_back(row->Id);
  return ids;
}

TEST(ActivityPublicConfigs, ReadsTheSheetAndKeepsItsRowsThroughTextsThatAreNoObject) {
  ActivityPublicConfigs configs;
  // Field names match in whatever case, so "id" and "ID" both fill Id.
  configs.InitFromServerData(R"({"activitypublicconfig": [{"id": 3}, {"ID": 4, "other": 1}], "more": 2})");
  EXPECT_EQ(Ids(configs), (std::vector<int>{3, 4}));
  const auto held = configs.GetConfig();
  for (const char* unreadable : {"", "not json", "[1, 2]"}) {
    configs.InitFromServerData(unreadable);
    EXPECT_EQ(Ids(configs), (std::vector<int>{3, 4})) << unreadable;
  }
  // The sheet's key is compared exactly.
  configs.InitFromServerData(R"({"ActivityPublicConfig": [{"Id": 5}]})");
  // The text is a readable object, so it replaces the old rows even though it yields none.
  EXPECT_TRUE(Ids(configs).empty());
  configs.InitFromServerData(R"({"activitypublicconfig": [{"Id": 6}]})");
  configs.InitFromServerData(R"({"activitypublicconfig": []})");
  EXPECT_TRUE(Ids(configs).empty());
  // Rows handed out before stay whole.
  EXPECT_EQ(held.size(), 2u);
}

}  // namespace
}  // namespace velmora

/*
 * Runs small config JSON texts through TableChecks and checks that each is accepted or refused
 * with a TableError that names the reason. The refusals are of two kinds: paired lists of unequal
 * length, and ids that name a row the same JSON does not hold. WireGame runs once, ahead of the
 * first check, and the cases do not build on one another.
 */
#include <gtest/gtest.h>

#include "configs/table_checks.h"
#include "main/wiring.h"

namespace velmora {
namespace {

struct Case {
  const char* asset;
  const char* table;
  const char* refusal;  // empty: accepted
};

TEST(OfferModuleChecks, RefuseUnequalListsAndNamedRowsThatAreMissing) {
  WireGame();
  // In the second case the activity lists pack 12 while rewardsthree holds just 11 and 13, so the
  // expected text names both the sheet and the missing id.
  const Case kCases[] = {
      {"Configs/UserGroup/activity_three_giftpack",
       R"({"activityconfig": [{"Id": 1, "RewardId": [11, 12, 13], "SuperRewardId": 14}], "mapping": [{"ActivityId": 1}],
           "rewardsthree": [{"Id": 11}, {"Id": 12}, {"Id": 13}, {"Id": 14, "RewardIds": [101], "Nums": [5]}]})",
       ""},
      {"Configs/UserGroup/activity_three_giftpack",
       R"({"activityconfig": [{"Id": 1, "RewardId": [11, 12, 13]}], "rewardsthree": [{"Id": 11}, {"Id": 13}]})",
       "names rewardsthree 12"},
      {"Configs/UserGroup/activity_three_giftpackbee",
       R"({"rewardsthree": [{"Id": 11, "RewardIds": [101, 1], "Nums": [5]}]})", "has 2 entries but Nums has 1"},
      {"Configs/UserGroup/endless_sea",
       R"({"activityconfig": [{"Id": 1, "RewardLines": [1], "ChestNumber": [5, 10], "ChestId": [1]}],
           "rewardline": [{"Id": 1}]})",
       "ChestNumber has 2 entries"},
      {"Configs/UserGroup/endless_music", R"({"mapping": [{"TreasureId": 4}], "activityconfig": [{"Id": 1}]})",
       "names activityconfig 4"},
      {"Configs/UserGroup/endless_treasure", R"({"rewardline": [{"Id": 3, "Reward": 3}], "chests": [{"Id": 2}]})",
       "names chests 3"},
      {"Configs/UserGroup/firstpaypack",
       R"({"packpush": [{"FirstPayPackChain": [1, 2], "FirstPayPackNum": [2, 3]}], "pack": [{"PackId": 1}]})",
       "names pack 2"},
      {"Configs/UserGroup/firstpaypack",
       R"({"sm_pack": [{"id": 1, "ExtraBundleItemList": [1202], "ExtraBundleItemCountList": []}]})",
       "ExtraBundleItemList has 1 entries"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.table);
    ASSERT_TRUE(TableChecks::Covers(c.asset));
    if (std::string_view(c.refusal).empty()) {
      EXPECT_NO_THROW(TableChecks::Check(c.asset, c.table));
      continue;
    }
    try {
      TableChecks::Check(c.asset, c.table);
      // Reached when Check returns without throwing; without it a wrongly accepted table would
      // pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const TableError& error) {
      // A part of the message is enough, so the wording around it can change.
      EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace velmora

/*
 * Feeds the module JSON by hand and checks when it takes the rows as remote and when it reads its
 * fallback. The steps share one module instance, so each InitConfig starts from what the one
 * before it left.
 */
#include "liveops/collectroom/collect_room_config.h"
#include "support/live_test.h"

namespace velmora {
namespace {

using CollectRoom::CollectRoomLevelCount;
using CollectRoom::Common;

class CollectRoomConfig : public LiveTest {
 protected:
  CollectRoomConfigManager& module = CollectRoomConfigManager::Instance();
};

TEST_F(CollectRoomConfig, TakesServerDataOnlyWithAllFourSheetsAndKeepsEveryGroupOfTheFallback) {
  constexpr std::string_view kThree = R"({"common": [{"Id": 5, "UserGroup": [7], "ActivityId": 2}],
      "activityconfig": [{"Id": 2, "RoomIds": [4], "ChestIdx": "1,2", "Progress": "50,100"}], "chests": []})";
  module.InitConfig(MetaData{99, 99, 7}, std::string(kThree));
  EXPECT_FALSE(module.IsRemote());
  // The fallback's rows, and a track long enough for the room.
  ASSERT_FALSE(module.GetConfig<Common>().empty());
  // The metadata names group 7, yet the fallback's row for group 100 is still there: loading does
  // not filter by group.
  EXPECT_EQ(module.GetConfig<Common>().front()->UserGroup, std::vector<int>{100});
  EXPECT_GE(module.GetConfig<CollectRoomLevelCount>().size(), 40u);

  // Cutting off the last brace lets the fourth sheet join the same object. Though empty, it counts
  // as present.
  module.InitConfig(MetaData{99, 99, 7},
                    std::string(kThree.substr(0, kThree.size() - 1)) + R"(, "collectroomlevelcount": []})");
  EXPECT_TRUE(module.IsRemote());
  // A row of another group stays: the activity picks its own.
  module.InitConfig(MetaData{99, 99, 100}, R"({"common": [{"Id": 5, "UserGroup": [7]}], "activityconfig": [],
      "chests": [], "collectroomlevelcount": []})");
  ASSERT_EQ(module.GetConfig<Common>().size(), 1u);
  EXPECT_EQ(module.GetConfig<Common>().front()->UserGroup, std::vector<int>{7});
  EXPECT_TRUE(module.GetConfig<CollectRoomLevelCount>().empty());
}

}  // namespace
}  // namespace velmora

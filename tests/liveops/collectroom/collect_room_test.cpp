#include "app/systems/room_res_system.h"
#include "configs/m3_config_manager.h"
#include "configs/table_config_manage.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_data_model.h"
#include "home/rooms/room_data.h"
#include "home/rooms/room_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int kRoom = 79008;

// The living room on loan. Its chests fall due at 60, 30 and 100 per cent, in that order; chest 11 has more items
// than amounts, chest 13 no row. The track: group 1 twice, a group that is not there, then group 2.
constexpr std::string_view kModule = R"({
  "common": [{"Id": 1, "UserGroup": [100], "SubUserGroup": 101, "ActivityId": 3}],
  "activityconfig": [{"Id": 3, "RoomIds": [79008], "ChestIdx": "11,12,13", "Progress": "60,30,100",
                      "WinCoin": 20, "WinCollectToken": 3, "RvCollectToken": 2}],
  "chests": [{"Id": 11, "Rewards": [101, 1], "RewardsCount": [100]}, {"Id": 12, "Rewards": [101], "RewardsCount": [50]}],
  "collectroomlevelcount": [{"Id": 1, "LevelGroup": 1, "CollectToken": 4}, {"Id": 2, "LevelGroup": 1},
                            {"Id": 3, "LevelGroup": 777}, {"Id": 4, "LevelGroup": 2}]})";

class CollectRoomTest : public LiveTest {
 protected:
  CollectRoomTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<RoomResSystem>();
    M3ConfigManager::Instance().InitConfigs();
    TableConfigManage::Instance().InitTableConfigs();
    LaunchSubSystem<RoomManager>();
    CollectRoomConfigManager::Instance().InitConfig(MetaData{99, 99, 100}, std::string(kModule));
    room.IsInited = false;
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
    const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
    proto::SGetResActivities list;
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id("collect_test");
    entry.set_activity_type(room.Guid());
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + kHour);
    entry.set_reward_end_time(now + 2 * kHour);
    ActivityManager::Instance().ParseActivityServerData(list);
  }
  ~CollectRoomTest() override { LevelDataModel::Instance().levelEnum = LevelEnum::Normal; }

  void Win() {
    LevelDataModel::Instance().levelEnum = LevelEnum::ActivityCollect;
    LevelDataModel::Instance().CurrLevelID = room.GetCurLevelID();
    room.LevelComplete();
  }
  void Fail(int levelId) {
    LevelDataModel::Instance().levelEnum = LevelEnum::ActivityCollect;
    LevelDataModel::Instance().CurrLevelID = levelId;
    room.LevelFail();
  }
  // Obtains the room's nodes in their order until it is furnished to at least that share.
  void FurnishTo(int percent) {
    for (const auto& node : TableConfigManage::Instance().GetTableRoomNode(kRoom)) {
      if (room.Percent() >= percent) return;
      if (node->isRvGet) continue;
      auto record = StorageManager::GetStorage<StorageHome>()->RoomData().GetOrAdd(kRoom);
      record->RoomNodes().GetOrAdd(node->id)->SetStatus(static_cast<int>(RoomNodeStatus::Received));
    }
  }

  ActivityCollectRoomManager& room = ActivityCollectRoomManager::Instance();
};

TEST_F(CollectRoomTest, PlaysItsTrackGroupByGroupAndCountsOnlyItsOwnLevels) {
  ASSERT_TRUE(room.IsInited);
  EXPECT_EQ(room.GetCurRoomId(), kRoom);
  EXPECT_EQ(room.MaxLevelIdx(), 4);
  EXPECT_EQ(room.GetCollectCount(), 4);
  EXPECT_EQ(room.GetWinCoins(), 20);
  EXPECT_EQ(room.GetWinKeys(), 3);
  EXPECT_EQ(room.GetRvToken(), 2);
  const auto group = M3ConfigManager::Instance().GetLevelGroup(1);
  ASSERT_TRUE(group && group->levels.size() > 2);

  // Two positions of one group play its levels in turn.
  EXPECT_EQ(room.GetCurLevelID(), group->levels[0]);
  Win();
  EXPECT_EQ(room.GetCurLevelCountIdx(), 2);
  EXPECT_EQ(room.GetCurLevelID(), group->levels[1]);
  // A normal level's win leaves the track alone.
  LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
  room.LevelComplete();
  EXPECT_EQ(room.GetCurLevelCountIdx(), 2);
  Win();
  // A group that is not there gives no level.
  EXPECT_EQ(room.CurrentLevelGroup(), 777);
  EXPECT_EQ(room.GetCurLevelID(), 0);
  Win();
  Win();
  EXPECT_TRUE(room.IsReachLevelMax());
  // At the end the track stays, and the level is still noted.
  Fail(7);
  Win();
  EXPECT_EQ(StorageManager::GetStorage<StorageM3Game>()->ActivityPlayedLevelCount(), 4);
  EXPECT_EQ(room.GetFailedCount(), 0);

  Fail(7);
  Fail(7);
  EXPECT_EQ(room.GetFailedCount(), 2);
  Fail(8);
  EXPECT_TRUE(room.IsLastPlayedLevel(8));
  EXPECT_EQ(room.GetFailedCount(), 1);
}

TEST_F(CollectRoomTest, ChestsFallDueByTheRoomsTruncatedShareInTheirOwnOrder) {
  EXPECT_FALSE(room.IsCanReward());
  EXPECT_EQ(room.GetCurChestId(), 0);
  FurnishTo(30);
  ASSERT_GE(room.Percent(), 30) << TableConfigManage::Instance().GetTableRoomNode(kRoom).size();
  ASSERT_LT(room.Percent(), 60);
  // The second chest is due though the first is not.
  EXPECT_TRUE(room.IsCanReward());
  EXPECT_EQ(room.GetCurChestId(), 12);
  EXPECT_FALSE(room.IsCanReward(11));
  EXPECT_TRUE(room.IsCanReward(12));
  EXPECT_TRUE(room.IsBigBox(13));
  EXPECT_FALSE(room.IsBigBox(12));
  // Paired as far as both lists go; a chest without a row holds nothing.
  EXPECT_EQ(room.GetRewardData(11), (ResList{ResData(ResourceId::Coin, 100)}));
  EXPECT_TRUE(room.GetRewardData(13).empty());

  room.CollectRoomData().ClaimedData().Set(12, true);
  EXPECT_FALSE(room.IsCanReward());
  EXPECT_FALSE(room.IsAllRewarded());
  FurnishTo(60);
  EXPECT_EQ(room.GetCurChestId(), 11);
}

TEST_F(CollectRoomTest, ThePopupTakesItsDayOnlyWhenItsWindowOpens) {
  // Below the level that unlocks it the activity cannot show.
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
  ASSERT_FALSE(room.IsEnable());
  EXPECT_FALSE(room.CanShowUI());
  EXPECT_FALSE(room.CollectRoomData().IsFirstPopuped());
  EXPECT_EQ(room.CollectRoomData().PopupTimeStampMs(), 0u);
  EXPECT_FALSE(room.CanShowFinishOrReward());
  EXPECT_EQ(room.CollectRoomData().PopupTimeStampMs(), 0u);
}

}  // namespace
}  // namespace velmora

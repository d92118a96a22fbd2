/*
 * Takes the dungeon activity from config and server list to a played-out map. The fixture loads a
 * small map, then parses an activity list whose entry opens the flower dungeon, and the tests work
 * on the manager this sets up. Played levels and server time decide whether it is open, while its
 * stored record carries the frontier, the wins and the received boxes. Inside a level, a second
 * strand counts matched tiles towards targets and frees locked seats. The last test turns to the
 * other dungeon's config manager and its choice between built-in and remote sheets.
 */
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/props/dungeon_seats.h"
#include "game/tile/tiles/m3_item.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/live_test.h"
#include "support/storage_test.h"

namespace velmora {
namespace {

// An hour in milliseconds, the unit of the server time it is added to.
constexpr int64_t kHour = 3'600'000;

// A map of six points: two levels, a box, a level, a row of no kind and the last box.
constexpr std::string_view kMap = R"({
  "mapping": [{"Id": 1, "UserGroup": 7, "ActivityId": 4}],
  "activityconfig": [{"Id": 4, "OpenType": [1], "OpenTypeParam": [20], "OpenTypePreview": [30], "LevelGroupId": 9}],
  "rewardsdungeon": [{"Id": 1, "RewardIds": [101, 3], "Nums": [50]}, {"Id": 2, "RewardIds": [101], "Nums": [200]}],
  "levelgroup": [
    {"LevelId": 91, "LevelGroupId": 9, "LevelTip": 1, "DungeonLevelId": 11, "RewardsPos": 0, "SettlementRewards": 20},
    {"LevelId": 80, "LevelGroupId": 8, "LevelTip": 1, "DungeonLevelId": 99, "RewardsPos": 0},
    {"LevelId": 92, "LevelGroupId": 9, "LevelTip": 2, "DungeonLevelId": 12, "RewardsPos": 0, "SettlementRewards": 30},
    {"LevelId": 93, "LevelGroupId": 9, "RewardsPos": 1, "BoxId": 2, "BoxRewardsId": 1},
    {"LevelId": 94, "LevelGroupId": 9, "LevelTip": 3, "DungeonLevelId": 13, "RewardsPos": 0, "SettlementRewards": 40},
    {"LevelId": 95, "LevelGroupId": 9, "RewardsPos": 2},
    {"LevelId": 96, "LevelGroupId": 9, "RewardsPos": 1, "BoxId": 3, "BoxRewardsId": 2}]})";

// The flower dungeon on a map of the test's own, open for the next hour.
class DungeonTest : public LiveTest {
 protected:
  DungeonTest() {
    LaunchSubSystem<UserData>();
    // Group 7 in the metadata matches the mapping row, which names activity 4, whose config row
    // names level group 9. Six of the seven level rows belong to that group; row 80 belongs to
    // group 8 and stays off the map.
    FlowerDungeonConfigManager::Instance().InitConfig(MetaData{99, 99, 7}, std::string(kMap));
    const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
    // The manager is shared by the whole process and may still be set up from an earlier test.
    // Clearing the flag before the list is parsed lets the list set it up again on this map.
    dungeon.IsInited = false;
    proto::SGetResActivities list;
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id("flower_test");
    entry.set_activity_type(dungeon.Guid());
    // The window reaches an hour to either side of now, so a test leaves it by moving the server's
    // clock two hours on.
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + kHour);
    entry.set_reward_end_time(now + kHour);
    ActivityManager::Instance().ParseActivityServerData(list);
  }
  // The level kind is global and would otherwise leak into the next test as a dungeon level.
  ~DungeonTest() override { LevelDataModel::Instance().levelEnum = LevelEnum::Normal; }

  // Sets the total of played levels, which is what the opening thresholds are compared with.
  static void Play(int levels) { StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(levels); }

  // The tiles differ only in their ids, and the ids are what the target counting tells them apart
  // by.
  static std::vector<std::shared_ptr<M3Item>> Tiles(std::initializer_list<int> ids) {
    std::vector<std::shared_ptr<M3Item>> tiles;
    for (const int id : ids) tiles.push_back(std::make_shared<M3Item>(id, M3ItemInfo{}));
    return tiles;
  }

  // Initialised with the members, ahead of the constructor's body, which already uses it.
  ActivityDungeonManager& dungeon = ActivityDungeonManager::Flower();
};

// A level of either dungeon reaches that dungeon's activity, and no other, wherever the game asks it.
TEST_F(DungeonTest, EachDungeonsLevelsReachItsOwnActivity) {
  const struct {
    Dungeon dungeon;
    ActivityDungeonManager& manager;
  } cases[] = {{Dungeon::Flower, ActivityDungeonManager::Flower()}, {Dungeon::Paris, ActivityDungeonManager::Paris()}};
  for (const auto& [kind, manager] : cases) {
    const DungeonDescription& description = Describe(kind);
    LevelDataModel::Instance().levelEnum = description.levelKind;
    EXPECT_TRUE(LevelDataModel::Instance().IsDungeonLevel()) << EnumName(description.levelKind);
    // The manager derives from several ports, and a base part can have an address of its own.
    // Casting it to the port in question first makes this a comparison of like with like.
    EXPECT_EQ(DungeonLevelsOf(description.levelKind), static_cast<DungeonLevelsPort*>(&manager));
    EXPECT_EQ(&**description.board, static_cast<DungeonBoardPort*>(&manager));
    EXPECT_EQ(&**description.screens, static_cast<DungeonScreensPort*>(&manager));
    EXPECT_EQ(&**description.scene, static_cast<DungeonScenePort*>(&manager));
  }
  for (const LevelEnum kind : {LevelEnum::Normal, LevelEnum::Challenge, LevelEnum::ActivityCollect}) {
    LevelDataModel::Instance().levelEnum = kind;
    EXPECT_FALSE(LevelDataModel::Instance().IsDungeonLevel()) << EnumName(kind);
    // Other kinds of level get a null port, so a caller has to test the result before using it.
    EXPECT_EQ(DungeonLevelsOf(kind), nullptr) << EnumName(kind);
  }
}

TEST_F(DungeonTest, BuildsTheMapsPointsFromItsOwnRows) {
  ASSERT_TRUE(dungeon.IsInited);
  EXPECT_EQ(dungeon.StorageDungeon().ActiveId(), 4);
  const auto points = dungeon.GetLevelPointDatas();
  ASSERT_EQ(points.size(), 6u);
  struct Expected {
    int id, type, levelID, settlement, boxRewardId;
  };
  // RewardsPos 0 gives type 1, a level, with its DungeonLevelId and settlement coins. The boxes 93
  // and 96 give 2 and 3, the latter closing the map, and RewardsPos 2 gives 0 with nothing to play
  // or receive.
  const Expected expected[] = {{91, 1, 11, 20, 0}, {92, 1, 12, 30, 0}, {93, 2, 0, 0, 1},
                               {94, 1, 13, 40, 0}, {95, 0, 0, 0, 0},   {96, 3, 0, 0, 2}};
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    // Points are numbered from 1 in row order, so index i holds number i + 1. The frontier and the
    // states use these numbers, not the row ids.
    EXPECT_EQ(points[i].num, static_cast<int>(i) + 1);
    EXPECT_EQ(points[i].id, expected[i].id);
    EXPECT_EQ(points[i].type, expected[i].type);
    EXPECT_EQ(points[i].levelID, expected[i].levelID);
    EXPECT_EQ(points[i].settlementRewards, expected[i].settlement);
    EXPECT_EQ(points[i].boxRewardId, expected[i].boxRewardId);
  }
  // A box whose lists differ in length pays as far as both go; one without a row pays nothing.
  EXPECT_EQ(points[2].boxResDatas, (ResList{ResData(ResourceId::Coin, 50)}));
  EXPECT_TRUE(dungeon.GetResDataByIndex(77).empty());
}

TEST_F(DungeonTest, PreviewsThenUnlocksAtItsThresholdsAndShowsTheLevelToReach) {
  // The row holds 20 and 30. A count of 10 is below both and shows nothing, 25 lies between them
  // and gives the preview alone, and 30 opens the dungeon.
  Play(10);
  dungeon.UpdateActivityState();
  EXPECT_FALSE(dungeon.IsPreviewOpen());
  EXPECT_FALSE(dungeon.IsShowEntrance());
  Play(25);
  dungeon.UpdateActivityState();
  EXPECT_TRUE(dungeon.IsPreviewOpen());
  EXPECT_FALSE(dungeon.IsOpen());
  // The label names the level the player has to reach: 30 levels must be played, so it is the
  // 31st.
  EXPECT_EQ(dungeon.GetOpenLevel(), "31");
  Play(30);
  dungeon.UpdateActivityState();
  EXPECT_TRUE(dungeon.IsOpen());
  EXPECT_TRUE(dungeon.IsShowEntrance());
}

// The list comes every few minutes, and each runs this step. Outside the dungeon's window it once chose the row again
// by way of none, which counted as a change: the profile was saved and uploaded for nothing.
TEST_F(DungeonTest, OutsideItsWindowTheStepOfAListChangesNothingInTheProfile) {
  Play(30);
  dungeon.UpdateActivityState();
  ASSERT_TRUE(dungeon.IsOpen());
  // Two hours on is one hour past the end. IsOpen turns false without a further update, so it
  // follows the server's clock and not a stored state.
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 2 * kHour);
  ASSERT_FALSE(dungeon.IsOpen());
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { dungeon.UpdateActivityState(); }));
  EXPECT_EQ(dungeon.StorageDungeon().ActiveId(), 4);
}

TEST_F(DungeonTest, WinsMoveTheFrontierPastABoxAndReplaysPayNothing) {
  Play(30);
  dungeon.UpdateActivityState();
  ASSERT_TRUE(dungeon.IsOpen());
  StorageFlowerDungeonActivity& record = dungeon.StorageDungeon();
  // A fresh record reads point 1 for both and keeps it.
  EXPECT_EQ(dungeon.GetCurNum(), 1);
  EXPECT_EQ(dungeon.GetLastNum(), 1);
  EXPECT_EQ(record.CurNum(), 1);
  EXPECT_EQ(dungeon.GetCurID(), 91);

  LevelDataModel::Instance().levelEnum = LevelEnum::FlowerDungeon;
  const auto points = dungeon.GetLevelPointDatas();
  // Plays one point as the game does: choose it, read its settlement, then complete it. The coins
  // are returned, not paid into the wallet here.
  auto win = [&](const LevelPointData& point) {
    dungeon.SetCurLevelInfo(point);
    const int coins = dungeon.GetSettlementRewards();
    dungeon.LevelComplete();
    return coins;
  };
  EXPECT_EQ(win(points[0]), 20);
  // Still false after the win itself: the flag tells whether the point had been won before this
  // play. It turns true for the replay below.
  EXPECT_FALSE(dungeon.isCompleteThisNum);
  EXPECT_EQ(win(points[1]), 30);
  EXPECT_EQ(dungeon.GetCurNum(), 3);
  // The win at point 2 moves the frontier onto the box at 3. A box isn't played, so it stands
  // there as reached, with its reward waiting, until it is received.
  EXPECT_EQ(dungeon.GetCurState(3), ActivityDungeonManager::kReached);
  EXPECT_TRUE(dungeon.IsHaveReward());

  // A replay leaves the frontier and pays no coins.
  EXPECT_EQ(win(points[0]), 0);
  EXPECT_TRUE(dungeon.isCompleteThisNum);
  EXPECT_EQ(dungeon.GetCurNum(), 3);
  // Points 1 and 2 are on record; the replay of 1 adds no third entry.
  EXPECT_EQ(record.CompleteNum().Count(), 2);

  // The map pays the box, and the frontier passes it.
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  // The box is marked as received, then paid, and then the frontier moves on. Once that is done it
  // counts as finished and no reward is pending.
  dungeon.AddReceivedNums(3);
  dungeon.ReceiveReward(points[2].boxResDatas);
  // The argument isn't an amount to add: from 3, adding 4 would give 7, cut back to the last point
  // 6, while the frontier lands on 4.
  dungeon.AddCurNum(4);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 50);
  EXPECT_EQ(dungeon.GetCurNum(), 4);
  EXPECT_EQ(dungeon.GetCurState(3), ActivityDungeonManager::kFinished);
  EXPECT_EQ(dungeon.GetCurState(5), ActivityDungeonManager::kLocked);
  EXPECT_FALSE(dungeon.IsHaveReward());

  // The frontier never passes the last point.
  dungeon.SetCurNum(99);
  EXPECT_EQ(dungeon.GetCurNum(), 6);
  dungeon.AddCurNum(6);
  EXPECT_EQ(dungeon.GetCurNum(), 6);
}

TEST_F(DungeonTest, TriplesCountTowardsTargetsAndOpenTheirLocks) {
  OrderedMap<int, int> targets{{5, 6}, {7, 3}, {9, 3}};
  // The first map holds the tiles still to be matched for each kind, the second how many the level
  // has in all. Three targets mean three locked seats, but only once the level kind is a
  // dungeon's.
  dungeon.SetTargetTileTypeNumInfo(targets, {{5, 9}, {7, 6}, {9, 3}});
  // Outside a dungeon level every seat is free.
  EXPECT_EQ(dungeon.GetCurLockCount(), 0);
  LevelDataModel::Instance().levelEnum = LevelEnum::FlowerDungeon;
  EXPECT_EQ(dungeon.GetCurLockCount(), 3);

  EXPECT_EQ(dungeon.UpdateTargetTileTypeNumDic(4, Tiles({1, 2, 3})), DungeonTargetResult::None);
  // Three tiles of kind 5 bring its target from 6 to 3. Kind 4 above is no target and gives None.
  EXPECT_EQ(dungeon.UpdateTargetTileTypeNumDic(5, Tiles({1, 2, 3})), DungeonTargetResult::Advanced);
  // The panel shows the count only once the tiles land.
  EXPECT_EQ(dungeon.GetTargetTileTypeNumUIDic().ValueOr(5), 6);
  dungeon.SyncTargetTileTypeNumUIDic(5, DungeonTargetResult::Advanced);
  EXPECT_EQ(dungeon.GetTargetTileTypeNumUIDic().ValueOr(5), 3);

  // Tiles already counted don't complete a target again.
  const M3ItemList tray = Tiles({1, 2, 3, 4, 5});
  // Kind 5 still needs 3. Of these five tiles 1, 2 and 3 are already counted, which leaves two new
  // ones; the next call brings 4, 5 and 6 as new and is enough. Asking counts nothing, as 4, 5 and
  // 6 can still complete the target afterwards.
  EXPECT_FALSE(dungeon.CheckThisM3ItemIsUnlock(5, tray));
  EXPECT_TRUE(dungeon.CheckThisM3ItemIsUnlock(5, Tiles({1, 4, 5, 6})));
  EXPECT_TRUE(dungeon.CheckThisM3ItemIsUnlock(7, Tiles({21, 22, 23})));
  EXPECT_FALSE(dungeon.CheckThisM3ItemIsUnlock(4, Tiles({11, 12, 13})));

  EXPECT_EQ(dungeon.UpdateTargetTileTypeNumDic(5, Tiles({4, 5, 6})), DungeonTargetResult::Completed);
  // A finished target takes no more tiles, so Completed is reported once and can drive the opening
  // of the lock.
  EXPECT_EQ(dungeon.UpdateTargetTileTypeNumDic(5, Tiles({7, 8, 9})), DungeonTargetResult::None);
  // The lock stays until its marker has opened.
  EXPECT_EQ(dungeon.GetCurLockCount(), 3);
  dungeon.SyncTargetTileTypeNumLockDic(5);
  EXPECT_EQ(dungeon.GetCurLockCount(), 2);
  // Kind 5 shows 0 left, while the level's total stays at the 9 it was given: matching lowers only
  // the first number.
  EXPECT_EQ(dungeon.GetTargetDebugInfoStr(),
            "<color=#FF0000>目标花色id:5 目标数量:0 关卡总数量:9</color>\n"
            "<color=#FF0000>目标花色id:7 目标数量:3 关卡总数量:6</color>\n"
            "<color=#FF0000>目标花色id:9 目标数量:3 关卡总数量:3</color>");
}

TEST_F(DungeonTest, FallsBackToGroup100AndTakesRemoteDataOnlyWithEverySheet) {
  ParisDungeonConfigManager& paris = ParisDungeonConfigManager::Instance();
  // Without metadata the built-in sheets are used, and what is left of the mapping belongs to
  // group 100.
  paris.InitConfig(std::nullopt, {});
  EXPECT_FALSE(paris.IsRemote());
  const auto mapping = paris.GetConfig<DungeonRows::Mapping>();
  ASSERT_FALSE(mapping.empty());
  for (const auto& row : mapping) EXPECT_EQ(row->UserGroup, 100);
  EXPECT_TRUE(paris.HasGroup(100));
  EXPECT_FALSE(paris.HasGroup(4));

  // The level group sheet is missing here, so the whole set is turned down and not mixed with
  // built-in rows.
  paris.InitConfig(MetaData{99, 99, 7}, R"({"mapping": [], "activityconfig": [], "rewardsdungeon": []})");
  EXPECT_FALSE(paris.IsRemote());
  paris.InitConfig(MetaData{99, 99, 7}, std::string(kMap));
  EXPECT_TRUE(paris.IsRemote());
  EXPECT_EQ(paris.GetConfig<DungeonRows::Mapping>().front()->UserGroup, 7);
  // The config keeps all seven rows, the one of group 8 included; narrowing to the activity's
  // group happens when the points are built.
  EXPECT_EQ(paris.GetConfig<DungeonRows::LevelGroup>().size(), 7u);
}

}  // namespace
}  // namespace velmora

#include "liveops/golfvs/golf_manager.h"
#include "drive/activity_files.h"
#include "drive/activity_listing.h"

#include <gtest/gtest.h>

#include "economy/wallet/user_data.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/storage_manager.h"
#include "support/live_test.h"
#include "support/storage_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;

// Two duels of an hour; the robot shoots 3 balls at 60 s and then every 30 s. Group 2 has no reward row.
std::string Sheets(const std::string& groups = "[1, 2]") {
  return R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
    "activityconfig": [{"Id": 1, "RewardGroupId": )" +
         groups + R"(, "NpcGolfData": [3], "NpcGolfWeight": [10], "CdTime": [60, 30],
      "ShowMatchingTime": 10, "MatchingTime": 3, "VsTimes": 2, "VsTime": 3600, "VsPhoto": [1, 2]}],
    "playername": [{"Id": 1, "NameRobot": "Maple"}],
    "rewardsgolfvs": [{"Id": 1, "RewardIds": [101], "Nums": [300]}]})";
}

class GolfManagerTest : public LiveTest {
 protected:
  GolfManagerTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<LevelGroupSystem>();
    StartInterface("en");
    // As the activity list's download would have left them.
    DriveActivityFiles::Lay("GolfVS");
  }

  void Start(const std::string& sheets = Sheets()) {
    GolfVSConfigManager::Instance().InitConfig(MetaData{43, 43, 100}, sheets);
    ListActivity(
        {.id = "golf_1", .type = duel.Guid(), .endsIn = 48 * kHour, .rewardsEndIn = 72 * kHour, .from = start});
    At(kMinute);
    duel.UpdateActivityState();
  }

  void At(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }

  // A normal level of the duel: its start, and its win as the level flow reports it.
  void Play(bool win) {
    LevelDataModel::Instance().SetLevelEnum(LevelEnum::Normal);
    LevelDataModel::Instance().IsCollectReward = false;
    auto& events = Game::EventManager::Instance().M3GameDispatcher();
    events.DispatchEvent(Game::M3GameEvent::M3_LEVEL_START);
    if (!win) return;
    ASSERT_TRUE(levelDuel->TakesVictory());
    events.DispatchEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN);
  }

  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
  StorageGolfVSActivity& Record() { return duel.GolfVSStorange(); }

  const int64_t start = Clock::UnixMilliseconds() - kHour;
  ActivityGolfVSManager& duel = ActivityGolfVSManager::Instance();
};

TEST_F(GolfManagerTest, WinsScoreByTheTryAndTheRobotShootsOnItsTimetable) {
  Start();
  ASSERT_TRUE(duel.IsActive());
  ASSERT_TRUE(duel.SetBattleState(true));
  EXPECT_FALSE(duel.SetBattleState(true)) << "a second tap starts nothing";
  EXPECT_EQ(Record().BattleCount(), 1);

  Play(true);
  EXPECT_EQ(duel.curAddPlayballCount, 10);
  Play(false);
  Play(true);
  EXPECT_EQ(duel.curAddPlayballCount, 3);
  Play(false);
  Play(false);
  Play(true);
  EXPECT_EQ(duel.curAddPlayballCount, 1);
  EXPECT_EQ(Record().PlayerBallCount(), 14);

  // Shots fall due at 60, 90, 120 s; one is scored per check.
  std::vector<bool> due;
  for (const int64_t seconds : {59, 60, 60, 89, 90, 121, 121}) {
    At(kMinute + seconds * kSecond);
    due.push_back(duel.CheckIsCanAddRobot());
    if (due.back()) duel.AddRobotBall();
  }
  EXPECT_EQ(due, (std::vector{false, true, false, false, true, true, false}));
  EXPECT_EQ(Record().RobotBallCount(), 9);
}

TEST_F(GolfManagerTest, AnEndedDuelPaysItsGroupOnceAndAGroupWithoutARowClearsTheResult) {
  Start();
  duel.SetBattleState(true);
  Play(true);
  At(kMinute + kHour);
  ASSERT_TRUE(duel.CheckIsCanReceiveAward());
  EXPECT_FALSE(levelDuel->TakesVictory()) << "the duel is over";
  ASSERT_TRUE(duel.PlayerWins());
  // The first duel draws either group; the second never the same one.
  const int first = Record().LastRewardGroupId();
  const int coins = Coins();
  duel.PlayReceiveAwardsAnim();
  EXPECT_EQ(Coins(), coins + (first == 1 ? 300 : 0));
  EXPECT_FALSE(Record().IsCanReceiveAward()) << "cleared also when the group has no row";

  ASSERT_TRUE(duel.SetBattleState(true));
  EXPECT_NE(Record().LastRewardGroupId(), first);
  EXPECT_TRUE(duel.IsMaxCount());
}

TEST_F(GolfManagerTest, AClockBeforeTheDuelsStartCountsNoTime) {
  Start();
  At(30 * kMinute);
  duel.SetBattleState(true);
  At(10 * kMinute);
  EXPECT_FALSE(duel.CheckIsCanAddRobot());
  EXPECT_FALSE(duel.CheckIsCanReceiveAward());
  EXPECT_TRUE(Record().IsBattle());
}

// The list comes every few minutes, and each runs this step. Outside the duel's window it once chose the row again by
// way of none, which counted as a change: the profile was saved and uploaded for nothing.
TEST_F(GolfManagerTest, OutsideItsWindowTheStepOfAListChangesNothingInTheProfile) {
  Start();
  ASSERT_TRUE(duel.IsOpen());
  At(80 * kHour);
  ASSERT_FALSE(duel.IsOpen());
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { duel.UpdateActivityState(); }));
  EXPECT_EQ(Record().ActiveId(), 1);
}

}  // namespace
}  // namespace velmora

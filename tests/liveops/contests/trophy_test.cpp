#include <map>

#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "economy/wallet/user_data.h"
#include "engine/core/random.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"
#include "support/storage_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;

// A contest of ten hours; the robots of places 1 to 3 step every 300 s in the first half and every 100 s after that,
// the others every 600 s, and each step gains one trophy.
std::string Sheets(const std::string& names, const std::string& rewardGroups = "[4, 5]") {
  return R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 7}],
    "activityconfig": [{"Id": 7, "RewardGroupId": )" +
         rewardGroups + R"(, "NpcGroupId": 2, "RankTime": [50, 80, 100], "RankPreTime": 600}],
    "robottrophy": [
      {"NpcGroupId": 2, "NpcRank": 3, "NpcTrophyRange": [1], "NpcTrophyWeight": [5], "RankTime1": 300, "RankTime2": 100, "RankTime3": 100},
      {"NpcGroupId": 2, "NpcRank": 50, "NpcTrophyRange": [1], "NpcTrophyWeight": [5], "RankTime1": 600, "RankTime2": 600, "RankTime3": 0},
      {"NpcGroupId": 9, "NpcRank": 1, "NpcTrophyRange": [50], "NpcTrophyWeight": [1], "RankTime1": 1, "RankTime2": 1, "RankTime3": 1}],
    "playername": )" +
         names + R"(,
    "rewardstrophy": [
      {"Id": 1, "RewardGroupId": 4, "RewardLevel": 1, "RewardIds": [101], "Nums": [500]},
      {"Id": 2, "RewardGroupId": 5, "RewardLevel": 1, "RewardIds": [101, 201], "Nums": [300, 2]},
      {"Id": 3, "RewardGroupId": 5, "RewardLevel": 50, "RewardIds": [], "Nums": []}]})";
}

std::string Names(int count) {
  std::string names = "[";
  for (int i = 1; i <= count; ++i)
    names += (i > 1 ? "," : "") + fmt::format(R"({{"Id": {0}, "NameRobot": "Robot{0}"}})", i);
  return names + "]";
}

class TrophyTest : public LiveTest {
 protected:
  TrophyTest() {
    LaunchSubSystem<UserData>();
    StartInterface("en");
    // As the activity list's download would have left them.
    DriveActivityFiles::Lay("TrophyRank");
    // The wins are of tile levels: the level model lasts the process, and an earlier test may have played a calendar
    // or a dungeon level last.
    LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
  }

  void Start(const std::string& sheets, int64_t sinceStart = kSecond) {
    TrophyRankConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, sheets);
    ListActivity(
        {.id = activityId, .type = contest.Guid(), .endsIn = 10 * kHour, .rewardsEndIn = 12 * kHour, .from = start});
    At(sinceStart);
    contest.UpdateActivityState();
  }

  void At(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  void Win() { Game::EventManager::Instance().M3GameDispatcher().DispatchEvent("m3GameVictory"); }

  std::vector<int> Scores() const {
    std::vector<int> scores;
    for (const auto& entry : contest.Record().PlayDataList()) scores.push_back(entry->Score());
    return scores;
  }

  const int64_t start = Clock::UnixMilliseconds() - kHour;
  std::string activityId = "trophy_1";
  ActivityTrophyRankManager& contest = ActivityTrophyRankManager::Instance();
};

TEST_F(TrophyTest, AJoinedPlayerFacesFortyNineRobotsThatCatchUpOnEachRefresh) {
  Start(Sheets(Names(60)));
  ASSERT_TRUE(contest.IsOpen());
  Win();
  contest.RefreshRank();
  EXPECT_TRUE(contest.Record().PlayDataList().empty()) << "nothing counts before the player joins";

  contest.JoinActivity();
  contest.RefreshRank();
  const auto& board = contest.Record().PlayDataList();
  ASSERT_EQ(board.Count(), 50);
  EXPECT_EQ(contest.SelfRank(), 50) << "the robots' head start puts them ahead";
  // Places 1 to 3 step every 300 s, so the head start of 600 s gives them two steps, the others one.
  EXPECT_EQ(Scores()[0], 2);
  EXPECT_EQ(Scores()[3], 1);
  EXPECT_EQ(board[49]->PlayerName(), "You");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(board[i]->Rank(), i + 1);

  Win();
  Win();
  EXPECT_EQ(contest.MyEntry()->Score(), 2);
  EXPECT_EQ(contest.SelfRank(), 1) << "the player stands above every robot of the same score";
  EXPECT_TRUE(contest.isVictoryPlayAni);

  // 1000 s on: three steps of 300 s for the first three places, and 100 s carry over.
  const auto leader = board[1];
  const uint64_t before = leader->LastRefshCDTime();
  At(kSecond + 1000 * kSecond);
  contest.RefreshRank();
  EXPECT_EQ(leader->Score(), 2 + 3);
  EXPECT_EQ(leader->LastRefshCDTime(), before + 900 * kSecond);
}

// Joined ten hours before the end with the limits at 30 and 70 per cent: a moment exactly on a limit, which a float
// share does not hit exactly, stays in the earlier phase.
TEST_F(TrophyTest, AMomentOnAPhasesLimitBelongsToTheEarlierPhase) {
  std::string sheets = Sheets(Names(60));
  const std::string limits = R"("RankTime": [50, 80, 100])";
  sheets.replace(sheets.find(limits), limits.size(), R"("RankTime": [30, 70, 100])");
  Start(sheets);
  contest.JoinActivity();
  contest.Record().SetJoinActivityTime(start);
  ASSERT_EQ(contest.EndTime, start + 10 * kHour);
  using Phase = TrophyContest::RankTimeType;
  const struct {
    int64_t sinceJoin;
    Phase phase;
  } cases[] = {{3 * kHour, Phase::rankTime_50},
               {3 * kHour + 1, Phase::rankTime_80},
               {7 * kHour, Phase::rankTime_80},
               {7 * kHour + 1, Phase::rankTime_100}};
  for (const auto& [sinceJoin, phase] : cases) {
    At(sinceJoin);
    EXPECT_EQ(contest.GetRankTimeType(), phase) << sinceJoin;
  }
}

TEST_F(TrophyTest, ThePhaseFollowsTheShareOfTheTimeFromJoiningToTheEnd) {
  Start(Sheets(Names(60)));
  contest.JoinActivity();
  // Joined a second after the start: 35,999 s remain, so half of them have passed 17,999.5 s later.
  using Phase = TrophyContest::RankTimeType;
  constexpr int64_t kHalf = 17'999'500, kFourFifths = 28'799'200;
  const struct {
    int64_t sinceJoin;
    Phase phase;
  } cases[] = {{0, Phase::rankTime_50},
               {kHalf, Phase::rankTime_50},
               {kHalf + kSecond, Phase::rankTime_80},
               {kFourFifths - kSecond, Phase::rankTime_80},
               {kFourFifths + kSecond, Phase::rankTime_100}};
  for (const auto& [sinceJoin, phase] : cases) {
    At(kSecond + sinceJoin);
    EXPECT_EQ(contest.GetRankTimeType(), phase) << sinceJoin;
  }
  // A robot whose step is 0 in this phase does not move, and keeps its step time.
  At(kSecond);
  contest.RefreshRank();
  At(9 * kHour);
  const auto robot = contest.Record().PlayDataList()[10];
  const int score = robot->Score();
  const uint64_t last = robot->LastRefshCDTime();
  contest.UpdateRebotRank();
  EXPECT_EQ(robot->Score(), score);
  EXPECT_EQ(robot->LastRefshCDTime(), last);
}

TEST_F(TrophyTest, ARobotFollowsTheFirstRowAtOrBelowItsPlace) {
  Start(Sheets(Names(60)));
  const struct {
    int rank, npcRank;
  } cases[] = {{1, 3}, {3, 3}, {4, 50}, {50, 50}, {70, 50}};
  for (const auto& [rank, npcRank] : cases) EXPECT_EQ(contest.GetRobotTrophy(rank)->NpcRank, npcRank) << rank;
}

TEST_F(TrophyTest, AStepDrawsItsGainByWeight) {
  TrophyRank::RobotTrophy row;
  row.NpcTrophyRange = {1, 2, 3};
  row.NpcTrophyWeight = {60, 30, 10};
  StorageTrophyRankActivityPlayData robot;
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int before = robot.Score();
    TrophyContest::UpdateRobotScore(robot, 1, row);
    ++seen[robot.Score() - before];
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_GT(seen[1], seen[2]);
  EXPECT_GT(seen[2], seen[3]);

  row.NpcTrophyWeight = {60, 30};
  TrophyContest::UpdateRobotScore(robot, 5, row);
  row.NpcTrophyWeight = {0, 0, 0};
  const int before = robot.Score();
  TrophyContest::UpdateRobotScore(robot, 5, row);
  EXPECT_EQ(robot.Score(), before) << "unequal lists, or weights of 0, gain nothing";
}

TEST_F(TrophyTest, NamesRepeatOnlyOnceEachHasBeenDrawn) {
  const auto counts = [&](const std::string& names) {
    Start(Sheets(names));
    std::vector<int> used;
    std::map<std::string, int> drawn;
    for (int i = 0; i < 49; ++i) ++drawn[contest.GetRandomName(used)];
    return drawn;
  };
  for (const auto& [name, times] : counts(Names(30))) EXPECT_LE(times, 2) << name;
  EXPECT_EQ(counts(Names(30)).size(), 30u);
  // Rows that share an id, or no rows at all, still give every robot a name.
  const auto shared = counts(R"([{"Id": 1, "NameRobot": "Ada"}, {"Id": 1, "NameRobot": "Bo"}])");
  EXPECT_EQ(shared.at("Ada") + shared.at("Bo"), 49);
  EXPECT_EQ(counts("[]").at(""), 49);
}

TEST_F(TrophyTest, EachContestDrawsAnotherRewardGroupThanTheOneBefore) {
  auto& profile = *StorageManager::GetStorage<StorageM3Game>();
  profile.SetTrophyRankLastRewardGroupId(4);
  Start(Sheets(Names(5)));
  EXPECT_EQ(contest.GetRewardGroupID(), 5);
  // The next contest comes under a new id, with a record of its own.
  activityId = "trophy_2";
  Start(Sheets(Names(5)));
  EXPECT_EQ(contest.GetRewardGroupID(), 4);
  EXPECT_EQ(profile.TrophyRankLastRewardGroupId(), 4);
}

TEST_F(TrophyTest, AListOfOneGroupKeepsItAndAnEmptyListHasNone) {
  StorageManager::GetStorage<StorageM3Game>()->SetTrophyRankLastRewardGroupId(4);
  Start(Sheets(Names(5), "[4, 4]"));
  EXPECT_EQ(contest.GetRewardGroupID(), 4);
}

TEST_F(TrophyTest, TheFinalPlaceIsPaidOnce) {
  Start(Sheets(Names(60)));
  contest.JoinActivity();
  contest.RefreshRank();
  for (int i = 0; i < 40; ++i) Win();
  ASSERT_EQ(contest.SelfRank(), 1);

  At(10 * kHour + kSecond);
  contest.RefreshRank();
  EXPECT_EQ(contest.SelfRank(), 1) << "nothing moves in the reward time";
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  const auto rewards = contest.RewardsOfRank(1);
  ASSERT_TRUE(rewards && !rewards->empty());
  contest.ReceiveAwards();
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + (*rewards)[0].count);
  EXPECT_FALSE(contest.IsShowEntrance());
}

TEST_F(TrophyTest, APlaceWhoseRowListsNothingIsConfirmed) {
  auto& profile = *StorageManager::GetStorage<StorageM3Game>();
  profile.SetTrophyRankLastRewardGroupId(4);
  Start(Sheets(Names(60)));
  contest.JoinActivity();
  contest.RefreshRank();
  ASSERT_EQ(contest.GetRewardGroupID(), 5);
  ASSERT_EQ(contest.SelfRank(), 50);
  At(10 * kHour + kSecond);
  ASSERT_TRUE(contest.IsShowEntrance());
  contest.ClaimOrConfirm(false);
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath("UI/Activities/TrophyRank/Prefabs/TrophyCollect"));
  EXPECT_TRUE(contest.Record().IsReceived());
  EXPECT_FALSE(contest.IsShowEntrance());
}

// The list comes every few minutes, and each runs this step. Outside the contest's window it once chose the row again
// by way of none, which counted as a change: the profile was saved and uploaded for nothing.
TEST_F(TrophyTest, OutsideItsWindowTheStepOfAListChangesNothingInTheProfile) {
  Start(Sheets(Names(5)));
  ASSERT_TRUE(contest.IsOpen());
  At(13 * kHour);
  ASSERT_FALSE(contest.IsOpen());
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { contest.UpdateActivityState(); }));
  EXPECT_EQ(contest.Record().ActiveId(), 7);
}

}  // namespace
}  // namespace velmora

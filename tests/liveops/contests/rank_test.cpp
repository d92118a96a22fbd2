/*
 * Plays the rank contest against its real manager, with a server clock the tests set themselves.
 * Start installs the common sheets, lists an activity with its own entry and moves the clock to
 * one hour after the contest began. Tests then join, move time on with At and read the result from
 * the stored record. That record is the state the steps share: joining fills its board, updates
 * score its rows, and the end is settled in it. Listing another id begins a contest with a fresh
 * record.
 */
#include <set>
#include <string>

#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/rank/rank_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "support/live_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// In milliseconds, as the server clock counts. The sheets and the step schedule count in seconds.
constexpr int64_t kHour = 3'600'000;

// A contest of one day with three robots of ten steps an hour; the first two places and scores of 30 and 100 pay.
std::string Entry(const std::string& names = R"([{"Id": 1, "NameFirst": "Ada", "NameLast": "Moss"}])") {
  // Place 1 pays 500 coins, and the RewardType 2 rows pay 50 from a score of 30 and 100 from 100.
  // The names are a parameter, spliced in as raw JSON, so they must be a whole array.
  return R"({"activityconfig": [{"Id": 1, "NpcIds": [7, 8, 9]}],
    "rankreward": [{"Id": 1, "RewardType": 1, "RewardLevel": 1, "RewardIds": [101], "Nums": [500]},
                   {"Id": 2, "RewardType": 2, "RewardLevel": 30, "RewardIds": [101], "Nums": [50]},
                   {"Id": 3, "RewardType": 2, "RewardLevel": 100, "RewardIds": [101, 201], "Nums": [100]},
                   {"Id": 4, "RewardType": 3, "RewardLevel": 0, "RewardIds": [201], "Nums": [9]}],
    "rankplayername": )" +
         names + R"(,
    "ranktilecolor": [{"Id": 1, "GrorpId": 1, "UiPath": "UI/Activities/Rank/Purple"}]})";
}

// The table holds four robots, but the entry names only 7, 8 and 9, so robot 5 must stay off the
// board. Robot 9 has a single number as its range, which the test of a stopped update relies on.
constexpr char kHub[] = R"({
  "rankcommon": [{"Id": 1, "UserGroup": [100], "SubUserGroup": 101, "UnlockLevel": 0, "PlayLevelMax": 900,
                  "ChallengeDuration": 86400, "InfinityEnergy": 1800, "TileScore": 1}],
  "ranknpc": [{"Id": 1, "NpcId": 7, "ChangeTimes": 10, "ChangeIntervals": 60, "IndependentVariable": [1, 4], "DependentVariable": 0.5},
              {"Id": 2, "NpcId": 8, "ChangeTimes": 10, "ChangeIntervals": 60, "IndependentVariable": [1, 4], "DependentVariable": 0.5},
              {"Id": 3, "NpcId": 9, "ChangeTimes": 10, "ChangeIntervals": 60, "IndependentVariable": [1], "DependentVariable": 0.5},
              {"Id": 4, "NpcId": 5, "ChangeTimes": 10, "ChangeIntervals": 60, "IndependentVariable": [1, 4], "DependentVariable": 0.5}]})";

// The wallet, the level groups and the interface are up before a test body runs. The contest is
// the process's single manager, so a test that needs a clean contest lists a new id.
class RankTest : public LiveTest {
 protected:
  RankTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<LevelGroupSystem>();
    StartInterface("en");
    // As the activity list's download would have left them.
    DriveActivityFiles::Lay("Rank");
  }

  // The common sheets go in before the entry is listed, because a contest holds on to the settings
  // it starts with. The listing runs for 72 hours, so the 24 hours of ChallengeDuration after
  // joining run out first.
  void Start(const std::string& entry = Entry(), const std::string& id = "rank_1", const std::string& hub = kHub) {
    RankConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, hub);
    ListActivity({.id = id,
                  .type = contest.Guid(),
                  .endsIn = 72 * kHour,
                  .rewardsEndIn = 96 * kHour,
                  .config = entry,
                  .subType = "TilePurple",
                  .from = start});
    At(kHour);
  }

  // Moves only the server time, counted from the contest's start. Nothing is scored until a call
  // on the contest looks at the clock.
  void At(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  // Ask again after each Start: a new id has a record of its own, and a reference taken earlier
  // would belong to the old contest.
  StorageRankData& Record() { return contest.RankDataStorange(); }

  // One hour back, so that the At(kHour) in Start brings the server time to about the present.
  const int64_t start = Clock::UnixMilliseconds() - kHour;
  ActivityRankManager& contest = ActivityRankManager::Instance();
};

// Ten steps an hour make slots of 360 s, and 86400 / 360 = 240, plus one that begins at the end
// itself. With a margin of 60, the first step falls from 1060 up to, but not including, 1300. With
// no steps an hour the slot is a whole hour: 7200 / 3600 + 1 = 3.
TEST_F(RankTest, AStepScheduleHasOneStepInEachSlotClearOfItsEdges) {
  const auto times = ActivityRankManager::CulAddTime(1000, 1000 + 86400, 10, 60);
  ASSERT_EQ(times.size(), 241u);
  for (size_t i = 0; i < times.size(); ++i) {
    const uint64_t slot = 1000 + 360 * i;
    EXPECT_GE(times[i], slot + 60) << i;
    EXPECT_LT(times[i], slot + 300) << i;
  }
  EXPECT_EQ(ActivityRankManager::CulAddTime(0, 7200, 0, 0).size(), 3u) << "no steps an hour count as one";
}

// The pace gives 60 * 0.5 = 30, and a random part of 1, 2 or 3 counts three times, which makes 33,
// 36 or 39. The upper limit 4 is not drawn, since 42 is not accepted. Equal limits give that
// number itself: 2 * 3 + 0 = 6. Fifty draws are made because one proves little about a random
// range.
TEST_F(RankTest, AStepIsWholeTriplesOfItsRandomPartAndThePlayersPace) {
  for (int i = 0; i < 50; ++i) {
    const uint64_t step = ActivityRankManager::NPCAddScore(1, 4, 60, 0.5f);
    EXPECT_TRUE(step == 33 || step == 36 || step == 39) << step;
  }
  EXPECT_EQ(ActivityRankManager::NPCAddScore(2, 2, 0, 0.5f), 6u);
}

TEST_F(RankTest, JoiningBuildsTheBoardOfTheRobotsThatLeadTheTable) {
  Start();
  ASSERT_TRUE(contest.IsRankEnable());
  EXPECT_EQ(contest.NpcDatas().size(), 3u);
  contest.JoinRank();
  const auto& board = Record().PlayerList();
  // Three robots and the player. Row 1 is a robot, and the only name row makes it Ada Moss.
  ASSERT_EQ(board.Count(), 4);
  EXPECT_EQ(board[1]->PlayerName(), "Ada Moss");
  EXPECT_TRUE(contest.IsInRankPk());
  EXPECT_EQ(contest.ActiveActivityGuid(), ActivityRankManager::kType);
}

// The unlimited lives of a join come with it, also when its invitation is cleared away (by a change of scene, say)
// while it closes.
TEST_F(RankTest, AJoinGivesItsLivesThoughTheInvitationIsClearedAwayWhileItCloses) {
  Start();
  UIManager& windows = UIManager::Instance();
  const auto invitation = [&] { return windows.GetOpenedWindowByPath(contest.RankFirstUI()); };
  const int lives = UserData::Instance().GetRes(ResourceId::Infinity_Energy);
  contest.OpenRankUI();
  ASSERT_TRUE(StepUntil([&] { return invitation() != nullptr; }));
  StepSeconds(1);
  invitation()->OwnNode().Find("Root/WindowsGroup/ButtonsGroup/ReplayButton")->Require<Button>()->onClick();
  // Two steps are enough for the click to arrive but not for the window to finish closing, which
  // is the moment the test needs.
  Step(2);
  ASSERT_TRUE(invitation()) << "still closing";
  windows.ClearAllWindows();
  StepSeconds(2);
  EXPECT_GT(Record().JoinTime(), 0);
  // InfinityEnergy is 1800 s in the sheet and 1,800,000 ms in the wallet. The comparison leaves a
  // minute's leeway.
  EXPECT_NEAR(UserData::Instance().GetRes(ResourceId::Infinity_Energy) - lives, 1'800'000, 60'000);
}

TEST_F(RankTest, AnUpdateStoppedByAnErrorNeverScoresItsStepsAgain) {
  Start();
  contest.JoinRank();
  // The third robot's range is one number short, which stops each update when it reaches that robot.
  At(kHour + 3 * kHour);
  contest.UpdateNpcScore();
  // Plain numbers are copied, not rows: the rows are changed in place, so a kept row would only be
  // compared with itself. The clock stands still between the two updates, so a step scored by the
  // first must already be gone from AddScoreTimes when the second runs.
  std::map<int, uint64_t> scores;
  std::map<int, int> pending;
  for (const auto& row : Record().PlayerList()) {
    scores[row->NpcID()] = row->Score();
    pending[row->NpcID()] = row->AddScoreTimes().Count();
  }
  contest.UpdateNpcScore();
  for (const auto& row : Record().PlayerList()) {
    EXPECT_EQ(row->Score(), scores[row->NpcID()]) << row->NpcID();
    EXPECT_EQ(row->AddScoreTimes().Count(), pending[row->NpcID()]) << row->NpcID();
  }
}

// Score and place are written straight into the record, so no robots have to be outplayed. First
// place pays 500 even with a score of 5. At place 2 a score of 40 reaches only the row of 30, and
// at place 3 a score of 150 pays the row of 100 alone, not both rows added up. A score of 10 at
// place 4 pays nothing.
TEST_F(RankTest, TheFinalPlacePaysOrElseTheHighestScoreReached) {
  Start();
  contest.JoinRank();
  const auto me = Record().PlayerList().Find([](const auto& row) { return row->IsMe(); });
  const struct {
    uint64_t score;
    int place;
    int coins;
  } cases[] = {{5, 1, 500}, {40, 2, 50}, {150, 3, 100}, {10, 4, 0}};
  for (const auto& [score, place, coins] : cases) {
    Record().SetTotalScore(score);
    Record().SetRank(place);
    const ResList rewards = contest.GetResDatas();
    EXPECT_EQ(rewards.empty() ? 0 : rewards[0].count, coins) << score << " at " << place;
  }
  ASSERT_TRUE(me);
}

TEST_F(RankTest, TheEndSettlesTheContestOnceAndANewContestDropsTheOldRecord) {
  Start();
  contest.JoinRank();
  contest.AddScore(500);
  // Joined at one hour, the contest lasts 86400 s, so this is one second past its end, though the
  // listing still has days to run.
  At(kHour + 24 * kHour + 1000);
  EXPECT_EQ(contest.GetRankCoolTime(), 0);
  EXPECT_TRUE(Record().IsRankPkEnd());
  EXPECT_EQ(contest.ActiveActivityGuid(), "") << "a level started after the end does not score";
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  ASSERT_EQ(Record().Rank(), 1);
  EXPECT_FALSE(contest.TryRewardRankBox(false).empty());
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 500);
  EXPECT_FALSE(contest.IsRankEnable());

  Start(Entry(), "rank_2");
  // Still one record: that of rank_1 went when rank_2 came, and the claim made there does not
  // close the new contest.
  EXPECT_EQ(ActivityEntityBase::ActivityStorageData().ActivityRank().Count(), 1);
  EXPECT_TRUE(contest.IsRankEnable());
  EXPECT_EQ(Record().JoinTime(), 0);
}

TEST_F(RankTest, ANewContestInTheSameRunTakesAndKeepsSettingsOfItsOwn) {
  Start();
  ASSERT_EQ(contest.CurrentCommon()->ChallengeDuration, 86400);
  Start(Entry(), "rank_2", Strings::Replace(kHub, "86400", "7200"));
  EXPECT_EQ(contest.CurrentCommon()->ChallengeDuration, 7200);
  // Kept in the record, which the next start reads them from.
  EXPECT_FALSE(Record().RankCommonData().empty());
}

TEST_F(RankTest, TheContestKeepsTheSettingsItStartedWith) {
  Start();
  contest.JoinRank();
  ASSERT_FALSE(Record().RankCommonData().empty());
  // The sheets now say 60 s and a TileScore of 9 and hold no robots. The running contest must go
  // on with the 86400 s and the TileScore of 1 from its record, or its end would move under a
  // player who has joined.
  RankConfigManager::Instance().InitConfig(
      MetaData{1, 1, 100},
      R"({"rankcommon": [{"Id": 1, "UserGroup": [100], "SubUserGroup": 101, "ChallengeDuration": 60, "TileScore": 9}],
          "ranknpc": []})");
  contest.InitServerDataFinish();
  EXPECT_EQ(contest.CurrentCommon()->ChallengeDuration, 86400);
  EXPECT_EQ(contest.GetCollectScore(), 3);
}

// First and last names are drawn apart: the board's three robots each have a full name of their own while the table
// holds enough pairs, and share what it holds when it holds fewer. Each table over twenty boards, whose draws differ.
TEST_F(RankTest, TheRobotsFullNamesDifferWhileTheTableHoldsEnoughPairs) {
  // Two first and two last names make four pairs, enough for three robots. One first name with two
  // last names makes two pairs, so two robots share one. A single row leaves all three alike.
  const struct {
    const char* names;
    size_t differing;
  } tables[] = {
      {R"([{"Id": 1, "NameFirst": "Ada", "NameLast": "Moss"}, {"Id": 2, "NameFirst": "Bea", "NameLast": "Vale"}])", 3},
      {R"([{"Id": 1, "NameFirst": "Ada", "NameLast": "Moss"}, {"Id": 2, "NameFirst": "Ada", "NameLast": "Vale"}])", 2},
      {R"([{"Id": 1, "NameFirst": "Ada", "NameLast": "Moss"}])", 1},
  };
  int contests = 0;
  for (const auto& [names, differing] : tables) {
    Start(Entry(names), "rank_" + std::to_string(++contests));
    for (int seed = 1; seed <= 20; ++seed) {
      // A fixed seed lets a failing board be drawn again; the message names it. Clearing the list
      // lets JoinRank build another board within the same contest.
      Random::Seed(seed);
      Record().PlayerList().Clear();
      contest.JoinRank();
      std::set<std::string> robots;
      for (const auto& row : Record().PlayerList()) {
        if (!row->IsMe()) robots.insert(row->PlayerName());
      }
      EXPECT_EQ(robots.size(), differing) << names << ", seed " << seed;
    }
  }
}

// An empty name table must not stop the join: the robot still gets its row, with an empty name.
TEST_F(RankTest, RobotsWithoutNameRowsHaveNoName) {
  Start(Entry("[]"));
  contest.JoinRank();
  EXPECT_EQ(Record().PlayerList()[1]->PlayerName(), "");
}

}  // namespace
}  // namespace velmora

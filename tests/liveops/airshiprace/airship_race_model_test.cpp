/*
 * Runs AirshipRaceModel on its own, with no window and no profile store: a Race owns the saved
 * record and the settings, and the model reaches the record through a function. Tests mostly join
 * first, then push the race on by wins, by frames or by writing positions straight into the roles,
 * and read the outcome from the record and the model. Time comes in as an argument, so hours or
 * days pass without waiting. Two tests build a second model on the same record, as a restart of
 * the game would.
 */
#include "liveops/airshiprace/airship_race_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

// Moments are given to the model in milliseconds, while its robot period and cd count seconds.
constexpr int64_t kSecond = 1000;
constexpr int64_t kStart = 1'700'000'000'000;

// Robots that move one position at every move.
AirshipRaceSettings Settings(std::vector<int> steps = {1}) {
  AirshipRaceSettings settings;
  settings.playChance = 3;
  // One robot period lasts 300 s, so 700 s away make two whole periods and 100 s over.
  settings.rankTime = 300;
  settings.rewardGroupIds = {7, 8, 9};
  // Each robot row holds a step list with its weight list three times over. With a single step in
  // the list every draw gives the same result, so positions can be foretold although the seconds
  // of the moves are drawn.
  for (int rank = 1; rank <= 4; ++rank) settings.robots.push_back({rank, steps, {1}, steps, {1}, steps, {1}});
  // Group 8 has a row for the first place only, groups 7 and 9 for three. The amount tells its
  // row: place 2 of group 7 gives 702, so a row from the wrong group shows at once.
  for (int group : {7, 8, 9})
    for (int level = 1; level <= (group == 8 ? 1 : 3); ++level)
      settings.rewards.push_back({group, level, {101}, {group * 100 + level}});
  settings.names = {"Ann", "Bea", "Cid", "Dov", "Eli"};
  return settings;
}

// A record that outlives the model.
std::function<StorageAirshipRaceActivity&()> Holding(StorageAirshipRaceActivity& record) {
  // The reference stays bound to this one object, so a copied or moved owner would leave its model
  // working on the old record.
  return [&record]() -> StorageAirshipRaceActivity& { return record; };
}

struct Race {
  explicit Race(AirshipRaceSettings s = Settings())
      : settings(std::move(s)), model(Holding(record), settings, [] { return 5; }) {}

  // Joins: the first round starts at once.
  void Join(int64_t now = kStart) {
    // The roles come first, since the timers belong to them. RoundReady sets the round and its
    // reward group but leaves the round merely prepared; without the last call the first win would
    // start the round instead of moving the player.
    model.InitRoleInfos();
    model.InitBotTimer();
    model.RoundReady(now);
    model.SetRoundState(AirshipRoundState::Start, now);
  }
  // Id 1 is the player and 2 to 5 are the robots. The roles exist only after Join or another call
  // of InitRoleInfos.
  StorageAirshipRaceRoleInfo& Role(int id) { return *model.GetRoleInfo(id); }

  // Members are built in this order, and the model's constructor is handed the two above it, so
  // the model stays last.
  StorageAirshipRaceActivity record;
  AirshipRaceSettings settings;
  AirshipRaceModel model;
};

// The course is 10 positions long and a win is worth one, so the tenth win arrives.
TEST(AirshipRaceModelTest, WinsMoveThePlayerAndATopThreeArrivalEndsTheRound) {
  Race race;
  race.Join();
  EXPECT_EQ(race.record.Round(), 1);
  EXPECT_EQ(race.record.RewardGroupId(), 7);
  std::set<std::string> names;
  for (int id = 2; id <= 5; ++id) names.insert(race.Role(id).Name());
  EXPECT_EQ(names.size(), 4u) << "four different robots";

  EXPECT_TRUE(race.model.LevelComplete(kStart));
  EXPECT_EQ(race.Role(1).Pos(), 1);
  EXPECT_EQ(race.model.Rank(), 1) << "the player beats robots on a tie";
  for (int i = 0; i < 9; ++i) race.model.LevelComplete(kStart);
  EXPECT_EQ(race.Role(1).Pos(), 10);
  EXPECT_EQ(race.Role(1).State(), 1);
  EXPECT_EQ(race.model.RoundState(), AirshipRoundState::End);
  EXPECT_EQ(race.model.waitPopView, AirshipPopView::MainUI);
  EXPECT_FALSE(race.model.LevelComplete(kStart)) << "a win after the end moves nobody";

  // Collected once; the next round draws another group, and the first win of a prepared round only starts it.
  race.Role(1).SetState(2);
  EXPECT_EQ(race.model.ReceiveAwards(), (std::vector<std::pair<int, int>>{{101, 701}}));
  EXPECT_TRUE(race.model.ReceiveAwards().empty());
  // Moving on from an ended round raises the round number, draws a group other than the last one
  // and clears the ranks to -1.
  EXPECT_EQ(race.model.AnimEnd(true, false, kStart), AirshipPopView::RoundPrepare);
  EXPECT_EQ(race.record.Round(), 2);
  EXPECT_NE(race.record.RewardGroupId(), 7);
  EXPECT_EQ(race.Role(1).Rank(), -1);
  EXPECT_FALSE(race.model.LevelComplete(kStart));
  EXPECT_EQ(race.model.RoundState(), AirshipRoundState::Start);
  EXPECT_EQ(race.Role(1).Pos(), 0);
}

TEST(AirshipRaceModelTest, APlaceTheNewGroupLacksPaysNothingAndTheLastRoundEndsTheRace) {
  Race race;
  race.Join();
  // The group is changed behind the model's back, so the reward rows must be worked out again from
  // the record.
  race.record.SetRewardGroupId(8);
  race.model.CalculateRoundRewards();
  EXPECT_EQ(race.model.GetRewardByRank(1)->nums.front(), 801);
  EXPECT_EQ(race.model.GetRewardByRank(2), nullptr) << "not the earlier group's row";

  // Three robots arriving end the round without a reward for the player.
  for (int id = 2; id <= 4; ++id) {
    race.Role(id).SetPos(10);
    race.Role(id).SetState(1);
    // Ranking after each arrival is what gives the robots 1, 2 and 3 in the order they came.
    race.model.UpdateRank();
  }
  race.model.CheckRoundEnd(true, false, kStart);
  EXPECT_EQ(race.model.RoundState(), AirshipRoundState::End);
  EXPECT_EQ(race.Role(2).Rank(), 1);
  EXPECT_EQ(race.Role(4).Rank(), 3);
  EXPECT_TRUE(race.model.ReceiveAwards().empty());
  EXPECT_EQ(race.model.AnimEnd(true, false, kStart), AirshipPopView::RoundPrepare);
  // Round 3 is the last: its end answers RoundEnd where an earlier round answers RoundPrepare.
  race.record.SetRound(3);
  race.model.SetRoundState(AirshipRoundState::End, kStart);
  EXPECT_EQ(race.model.AnimEnd(true, false, kStart), AirshipPopView::RoundEnd);
  race.model.SetRoundState(AirshipRoundState::Start, kStart);
  EXPECT_EQ(race.model.AnimEnd(true, false, kStart), std::nullopt) << "the round still runs";
  EXPECT_EQ(race.model.AnimEnd(false, true, kStart), AirshipPopView::RoundFail);
}

// On equal positions the player normally goes before the robots, but not at the finish: robot 3
// was ranked there first and keeps place 1, although the player then stands on 10 too.
TEST(AirshipRaceModelTest, ArrivalsKeepTheirOrder) {
  Race race;
  race.Join();
  race.Role(3).SetPos(10);
  race.Role(3).SetState(1);
  race.model.UpdateRank();
  race.Role(1).SetPos(10);
  race.Role(1).SetState(1);
  race.model.UpdateRank();
  EXPECT_EQ(race.Role(3).Rank(), 1);
  EXPECT_EQ(race.Role(1).Rank(), 2);
}

TEST(AirshipRaceModelTest, ARestartSevenHundredSecondsLaterCatchesUp) {
  Race race;
  race.Join();
  std::map<int, int> early;
  // Two whole periods give each robot two moves apiece, 4 positions. The 100 s left over add a
  // fifth only where the drawn second falls below 100.
  for (int id = 2; id <= 5; ++id) early[id] = race.Role(id).Timer()[0] < 100 ? 1 : 0;
  const int64_t quit = static_cast<int64_t>(race.record.QuitGameTime());

  // A new run: the model is built again from the record.
  AirshipRaceModel restarted(Holding(race.record), race.settings, [] { return 9; });
  restarted.Build(quit + 700 * kSecond, kStart, kStart + 86'400 * kSecond, false);
  // The saved time moves on by whole periods only, 2 x 300 s; the other 100 s live on in cd.
  EXPECT_EQ(static_cast<int64_t>(race.record.QuitGameTime()), quit + 600 * kSecond);
  EXPECT_FLOAT_EQ(restarted.cd(), 100);
  for (int id = 2; id <= 5; ++id) EXPECT_EQ(race.Role(id).Pos(), 4 + early[id]) << id;
  EXPECT_EQ(restarted.GetRewardByRank(1)->nums.front(), 701) << "the reward rows come back with the run";
}

TEST(AirshipRaceModelTest, TheCatchUpStopsAtThreeArrivalsAndAtTheActivitysEnd) {
  // With steps of 3 a period adds 6: the robots stand on 6 after the first and are held at 10 in
  // the second. All four arrive within that same period, though three arrivals are enough to stop.
  Race race(Settings({3}));
  race.Join();
  const int64_t end = kStart + 86'400 * kSecond;
  AirshipRaceModel restarted(Holding(race.record), race.settings, [] { return 9; });
  restarted.Build(kStart + 30LL * 86'400 * kSecond, kStart, end, true);
  for (int id = 2; id <= 5; ++id) EXPECT_EQ(race.Role(id).Pos(), 10);
  EXPECT_EQ(restarted.RoundState(), AirshipRoundState::End);
  EXPECT_FALSE(race.record.ActivityEnd()) << "the arrivals wait to be shown";

  // Once shown, a later run in reward time ends the race for the player.
  for (int id = 2; id <= 5; ++id) race.Role(id).SetState(2);
  restarted.SetRoundState(AirshipRoundState::Start, end);
  restarted.CatchUp(end + kSecond, kStart, end, true);
  EXPECT_TRUE(race.record.ActivityEnd());
}

TEST(AirshipRaceModelTest, RobotsMoveOnTheirSecondsOneTickAFrame) {
  Race race(Settings({2}));
  race.Join();
  const int first = race.Role(2).Timer()[0];
  race.model.Update(5.0f, kStart);
  EXPECT_FLOAT_EQ(race.model.cd(), 1) << "a long frame ticks once";
  // The long frame above was the first tick. The bound of 300 keeps the loop finite should a robot
  // fail to move.
  int tick = 1;
  while (race.Role(2).Pos() == 0 && tick < 300) {
    race.model.Update(1.0f, kStart);
    ++tick;
  }
  // A drawn second of 0 can be noticed no sooner than the first tick, hence the max.
  EXPECT_EQ(tick, std::max(first, 1)) << "the first move comes on the drawn second";
  // A whole period, begun on a tick, moves every robot twice: on its drawn second and on its last.
  while (tick < 599) {
    race.model.Update(1.0f, kStart + tick * kSecond);
    ++tick;
  }
  // Three moves of 2 positions; below 10, so no arrival has ended the round meanwhile.
  EXPECT_EQ(race.Role(2).Pos(), 6);
  EXPECT_EQ(static_cast<int64_t>(race.record.QuitGameTime()), kStart + 599 * kSecond);
}

TEST(AirshipRaceModelTest, AShortNameTableRepeatsAndTheFirstStepWinsAnExtraDraw) {
  AirshipRaceSettings few = Settings();
  few.names = {"Ann", "Bea"};
  Race race(few);
  race.Join();
  for (int id = 2; id <= 5; ++id) EXPECT_FALSE(race.Role(id).Name().empty()) << id;

  // The weights add up to 5, yet step 0 with weight 0 still comes up: the draw has one value more
  // than the sum, and it falls to the first step. That is 1 in 6, about 83 of 500, well inside the
  // bounds below.
  AirshipRaceSettings::Robot robot{1, {0, 1}, {0, 5}, {}, {}, {}, {}};
  AirshipRaceModel::BotTimer timer(2, &robot);
  timer.ResetWeights(1);
  int zeros = 0;
  for (int frame = 0; frame < 500; ++frame) zeros += timer.GetForwardStep(frame) == 0 ? 1 : 0;
  EXPECT_GT(zeros, 50);
  EXPECT_LT(zeros, 150);
}

#ifdef VELMORA_DEV
// The game logs only in a development build.
TEST(AirshipRaceModelTest, TheRoundsAndARobotWithoutItsRowAreLogged) {
  std::vector<std::string> lines;
  // The listener writes into lines, which is declared before it and so outlives it. The text is
  // copied because a view does not own it.
  const Log::Listener listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto logged = [&](std::string_view text) {
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
  };
  Race race;
  race.model.LevelComplete(kStart);
  race.Join();
  for (int i = 0; i < 10; ++i) race.model.LevelComplete(kStart);
  // Asking for another round after the third is what logs that the highest round is reached.
  race.record.SetRound(3);
  race.model.SetRoundState(AirshipRoundState::End, kStart);
  race.model.RoundReady(kStart);
  AirshipRaceModel::BotTimer orphan(2, nullptr);
  orphan.ResetWeights(1);
  // The first text is the win before joining (round not open, round 0); the last two are the
  // highest round reached and the robot whose weights are null.
  for (const char* text :
       {"活动轮次未开启,当前轮次:0", "RoundStart 当前轮次:1 ", "SetRoundState:Prepare", "SetRoundState:Start",
        "RoundEnd 当前轮次:1 ", "SetRoundState:End", "达到最大回合数", "权重为NUll,存档出问题了"})
    EXPECT_TRUE(logged(text)) << text;
}

TEST(AirshipRaceModelTest, TheTestersOperationsMoveFinishAndReplayTheRace) {
  const int64_t end = kStart + 86'400 * kSecond;
  {
    Race race;
    race.Join();
    race.model.SetDebugPos(25, true, false, kStart);
    EXPECT_EQ(race.Role(1).Pos(), 10) << "kept within the course";
    EXPECT_EQ(race.Role(1).State(), 1);
    EXPECT_EQ(race.model.Rank(), 1);
    EXPECT_EQ(race.model.RoundState(), AirshipRoundState::End) << "an arrival among the first three ends the round";
  }
  // One place among the first three and one outside them, as the player is placed on the finish in
  // one case and on the way in the other.
  for (int youRank : {2, 5}) {
    Race race;
    race.Join();
    race.model.SetRoundEnd(youRank, kStart);
    EXPECT_EQ(race.model.RoundState(), AirshipRoundState::End);
    EXPECT_EQ(race.model.Rank(), youRank);
    std::set<int> ranks;
    for (int id = 1; id <= 5; ++id) {
      const auto& role = race.Role(id);
      ranks.insert(role.Rank());
      EXPECT_EQ(role.LastPos(), 0) << id;
      if (role.Rank() <= 3) {
        EXPECT_EQ(role.Pos(), 10) << id;
        EXPECT_EQ(role.State(), 1) << id;
      } else {
        EXPECT_GE(role.Pos(), 1) << id;
        EXPECT_LT(role.Pos(), 9) << id;
        EXPECT_EQ(role.State(), 0) << id;
      }
    }
    EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4, 5})) << "every place taken once, player on " << youRank;
  }
  {
    // An ended round replayed as if the player had left 700 s ago: it runs again and the robots catch up.
    Race race;
    race.Join();
    race.model.SetRoundState(AirshipRoundState::End, kStart);
    const int64_t now = kStart + 3600 * kSecond;
    // The arguments put the round's start 1000 s and the player's leaving 700 s before now.
    // Catching up 600 s brings the saved time to 100 s before now.
    race.model.TestAdJustTime(1000 * kSecond, 700 * kSecond, now, kStart, end, false);
    EXPECT_EQ(race.model.RoundState(), AirshipRoundState::Start);
    EXPECT_EQ(static_cast<int64_t>(race.record.RoundStartTime()), now - 1000 * kSecond);
    EXPECT_EQ(static_cast<int64_t>(race.record.QuitGameTime()), now - 100 * kSecond) << "two periods caught up";
    for (int id = 2; id <= 5; ++id) EXPECT_GE(race.Role(id).Pos(), 4) << id;
    EXPECT_EQ(race.Role(1).Pos(), 0);
  }
}
#endif

}  // namespace
}  // namespace velmora

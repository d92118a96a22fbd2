/*
 * Tests the win streak's rules without a clock, a server or stored data: each call gets its time
 * as an argument, and the record is a plain local object. A challenge goes through UpdateTurn or
 * CheckUpdateTurn, StartChallenge, then OnLevelStart, perhaps OnLevelWin, and UpdateLevelInfo,
 * which settles the step; without OnLevelWin the step is lost. The same template serves the tile
 * and the 3D mode, which differ in their record type and traits. Other tests set the record's
 * fields directly and check a single calculation.
 */
#include "liveops/winstreak/core/win_streak_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;
// A whole multiple of the rules' own day, so the hours added in the tests do not cross into
// another day by accident.
constexpr int64_t kStart = 1'000 * WinStreakRules<StorageWinStreakActivity>::kDay;

const WinStreakTraits kTile{"tile win streak", false};
const WinStreakTraits kCubes{"3D win streak", true};

// The three hard control lists belong together by index, for steps 5, 6 and 7: a count above 40
// after step 5 is forced into 30 to 35. The wide outrate row stands before the narrow one on
// purpose, so that the order of the search shows.
WinStreakSettings Settings() {
  WinStreakSettings settings;
  settings.turnTime = 24 * 3600;
  settings.timeLimit = 3600;
  settings.failWaitTime = 600;
  settings.hardControlCount = {40, 20, 10};
  settings.hardControlMin = {30, 15, 5};
  settings.hardControlMax = {35, 18, 8};
  settings.rewardId = 1;
  settings.rewardCount = 10'000;
  settings.outRates = {{50, {15, 30, 40}, {15, 30, 40}, 5}, {10, {20}, {20}, 0}};
  settings.popCooldown = 1800;
  return settings;
}

// The rules refer to the record and settings beside them, so a test may change either after
// construction and the next call uses it. For the same reason both are declared before the rules,
// and a copied Challenge would still work on the first one's data.
template <class Record>
struct Challenge {
  explicit Challenge(const WinStreakTraits& traits = kTile, WinStreakSettings s = Settings())
      : settings(std::move(s)), rules(traits, record, settings, kStart, [] { return int64_t{42}; }) {}
  Record record;
  WinStreakSettings settings;
  WinStreakRules<Record> rules;
};

using TileChallenge = Challenge<StorageWinStreakActivity>;

TEST(WinStreakRulesTest, TurnsAreCutFromTheStartAndAChallengeEndsWithItsTurn) {
  TileChallenge c;
  const int64_t turn = 24 * kHour;
  EXPECT_EQ(c.rules.TurnTimes(kStart + 1), 1);
  EXPECT_EQ(c.rules.TurnTimes(kStart + turn - 1), 1);
  EXPECT_EQ(c.rules.TurnTimes(kStart + turn), 2);
  // A time before the start counts as turn 1, not 0 or less.
  EXPECT_EQ(c.rules.TurnTimes(kStart - turn / 2), 1);

  // A new record moves into the current turn; a start ten minutes before the turn's end ends with the turn.
  const int64_t late = kStart + turn - 10 * 60 * kSecond;
  c.rules.CheckUpdateTurn(late);
  EXPECT_EQ(c.record.Turn(), 1);
  ASSERT_TRUE(c.rules.IsCanStartChallenge(late));
  c.rules.StartChallenge(late);
  EXPECT_EQ(c.record.EndChallengeTime(), static_cast<uint64_t>(kStart + turn));
  EXPECT_EQ(c.record.RobotCount(), 99);
  EXPECT_FALSE(c.rules.IsCanStartChallenge(late + kSecond));
}

TEST(WinStreakRulesTest, LateTurnsDoNotWrapPastThirtyTwoBits) {
  // In milliseconds 25 days are 2,160,000,000, more than the 2,147,483,647 a signed 32-bit number
  // holds, so turn times have to be computed in 64 bits.
  TileChallenge c;
  // Turn 25 of daily turns lies past 2,147,483 s after the start.
  EXPECT_EQ(c.rules.TurnEndTime(25), kStart + 25 * 24 * kHour);
  EXPECT_EQ(c.rules.TurnTimes(kStart + 25 * 24 * kHour + 1), 26);
}

TEST(WinStreakRulesTest, ALostStepWaitsAndARetryMustFitInTheTurn) {
  TileChallenge c;
  int64_t now = kStart + kHour;
  c.rules.UpdateTurn(now);
  c.rules.StartChallenge(now);
  c.rules.OnLevelStart(now, false);
  EXPECT_EQ(c.rules.UpdateLevelInfo(now + 60 * kSecond, 12), WinStreakStep::Lost);
  EXPECT_EQ(c.record.Level(), 0);
  EXPECT_FALSE(c.record.InChallenge());
  EXPECT_LT(c.record.RobotCount(), 99) << "robots drop out after a lost step too";
  // The wait is ten minutes and the loss was settled one minute in, so minute 5 lies inside it and
  // minute 12 after it.
  EXPECT_FALSE(c.rules.IsCanStartChallenge(now + 5 * 60 * kSecond));
  EXPECT_TRUE(c.rules.IsCanStartChallenge(now + 12 * 60 * kSecond));

  // A failure whose wait ends after the turn allows no retry in it; the next turn allows one at once.
  now = kStart + 24 * kHour - 5 * 60 * kSecond;
  c.rules.StartChallenge(now);
  c.rules.OnLevelStart(now, false);
  c.rules.UpdateLevelInfo(now, 12);
  EXPECT_FALSE(c.rules.IsCanStartInCurrentTurn());
  EXPECT_FALSE(c.rules.IsCanStartChallenge(now + 4 * 60 * kSecond));
  const int64_t next = kStart + 24 * kHour + kSecond;
  // The answer is still for turn 1, which ended a second ago, hence below zero. The same call
  // moves the record to turn 2, as the next line shows, so asking for the time left is not a mere
  // read.
  EXPECT_LT(c.rules.TurnLeftTime(next), 0);
  EXPECT_EQ(c.record.Turn(), 2);
  EXPECT_TRUE(c.rules.IsCanStartChallenge(next));
}

TEST(WinStreakRulesTest, SevenWinsPayTheShareOnceAndAReplayNeverCounts) {
  TileChallenge c;
  Random::Seed(7);
  const int64_t now = kStart + kHour;
  c.rules.UpdateTurn(now);
  c.rules.StartChallenge(now);
  for (int step = 1; step <= 7; ++step) {
    c.rules.OnLevelStart(now, false);
    c.rules.OnLevelWin();
    const auto outcome = c.rules.UpdateLevelInfo(now + step * kSecond, 20 + step);
    EXPECT_EQ(outcome, step < 7 ? WinStreakStep::Continues : WinStreakStep::Won) << step;
  }
  EXPECT_TRUE(c.record.ChallengeResult());
  // The rate of 15 % takes 99 robots to 85, 73, 63 and 54. Step 5 leaves 46, above 40, so the
  // count is forced into 30 to 35; step 6 forces it into 15 to 18. Step 7 then leaves 13 to 16,
  // above 10, and forces it into 5 to 8.
  EXPECT_LE(c.record.RobotCount(), 8) << "the count is forced at step 7";
  EXPECT_TRUE(c.rules.CurrentTurnRewardState(now + kHour));
  EXPECT_FALSE(c.rules.IsCanStartChallenge(now + 10 * kHour)) << "one win per turn";

  TileChallenge replay;
  replay.rules.UpdateTurn(now);
  replay.rules.StartChallenge(now);
  replay.rules.OnLevelStart(now, true);
  replay.rules.OnLevelWin();
  EXPECT_EQ(replay.rules.UpdateLevelInfo(now, 3), WinStreakStep::Lost);
}

TEST(WinStreakRulesTest, ALevelStartedAfterTheTimeEndsTheChallengeThere) {
  TileChallenge c;
  const int64_t now = kStart + kHour;
  c.rules.UpdateTurn(now);
  c.rules.StartChallenge(now);
  // Two hours after the start the one-hour limit has passed. The challenge ends at this entry,
  // without waiting for the level's result, but the level is still noted as entered.
  c.rules.OnLevelStart(now + 2 * kHour, false);
  EXPECT_FALSE(c.record.InChallenge());
  EXPECT_EQ(c.record.EnterLevel(), 1);
}

TEST(WinStreakRulesTest, ThePrizeIsSplitWithTheRobotsLeft) {
  struct Case {
    int pool, robots, share;
  };
  // The player shares with the robots left and the result is rounded up: 10,000 among 13 is 769.2,
  // so 770, and 100 among 3 is 34. With no robots the player takes the whole pool.
  for (const Case& k : {Case{10'000, 12, 770}, Case{10'000, 0, 10'000}, Case{100, 2, 34}}) {
    TileChallenge c;
    c.settings.rewardCount = k.pool;
    c.record.SetRobotCount(k.robots);
    EXPECT_EQ(c.rules.RewardCount(), k.share) << k.pool << " with " << k.robots;
  }
}

TEST(WinStreakRulesTest, RobotsDropByTheRowOfTheLevelAndTheModesRateEntry) {
  // Equal bounds make the rate exact: 15 of 99 is 14.85, so 14 go.
  TileChallenge c;
  c.record.SetRobotCount(99);
  c.record.SetLevel(1);
  c.rules.UpdateRobotCount(30);
  EXPECT_EQ(c.record.RobotCount(), 85);
  // A boost adds the row's extra rate; above every range the first row applies, searched in sheet order.
  c.record.SetRobotCount(100);
  c.record.SetUseBoost(1);
  // Level 80 lies above both ranges, so the first row's 15 % applies, plus 5 for the boost: 20 of
  // 100 go.
  c.rules.UpdateRobotCount(80);
  EXPECT_EQ(c.record.RobotCount(), 80);
  EXPECT_EQ(c.rules.RobotOutRateCfg(5)->levelRange, 50);

  // The 3D mode takes the entry of the level's difficulty: 2 is the second.
  Challenge<StorageTMWinStreak> cubes(kCubes);
  cubes.record.SetRobotCount(100);
  cubes.record.SetLevelDifficult(2);
  cubes.rules.UpdateRobotCount(30);
  EXPECT_EQ(cubes.record.RobotCount(), 70);
  // Difficulty 0 takes the first entry, 15 %: of 70 that is 10.5, rounded down to 10, so 60 stay.
  cubes.record.SetLevelDifficult(0);
  cubes.rules.UpdateRobotCount(30);
  EXPECT_EQ(cubes.record.RobotCount(), 60);

  // After step 5 a field above the control count is forced into its range; one below is left.
  TileChallenge forced;
  forced.record.SetLevel(5);
  forced.record.SetRobotCount(60);
  forced.rules.ForceRobotCount();
  EXPECT_GE(forced.record.RobotCount(), 30);
  EXPECT_LE(forced.record.RobotCount(), 35);
  forced.record.SetRobotCount(12);
  forced.rules.ForceRobotCount();
  EXPECT_EQ(forced.record.RobotCount(), 12);
}

TEST(WinStreakRulesTest, FallingHeadsAreDistinctAndRepeatWithTheTicks) {
  TileChallenge c;
  // The upper bound is excluded. The fixture's tick source always returns 42, which is why the
  // same call further down gives the same heads.
  const auto heads = c.rules.GenerateRandom(3, 0, 13);
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_EQ(std::set<int>(heads.begin(), heads.end()).size(), 3u);
  for (int head : heads) EXPECT_TRUE(head >= 0 && head < 13);
  EXPECT_EQ(c.rules.GenerateRandom(3, 0, 13), heads);
  EXPECT_TRUE(c.rules.GenerateRandom(0, 0, 5).empty());
  // Four distinct values cannot come from three. The exception is caught by hand because its text
  // is checked too, not just its type.
  try {
    c.rules.GenerateRandom(4, 0, 3);
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Range 0 to 3 (3 values), or count 4 is illegal");
  }
}

TEST(WinStreakRulesTest, PortraitsAreDrawnOnceWithoutThePlayers) {
  TileChallenge c;
  const std::vector<int> robots{1, 2, 3};
  EXPECT_EQ(c.rules.GetRobotPortraitId(39, robots) > 0, true);
  EXPECT_EQ(c.record.RobotHeadList().size(), 40u);
  for (int head : c.record.RobotHeadList()) EXPECT_NE(head, 25);
  const int first = c.record.RobotHeadList()[0];
  // The list was filled by the first request, for index 39, so another choice of heads changes
  // nothing. Index 40 is one past the 40 entries and gives -1.
  c.rules.InitRobotPortrait({9});
  EXPECT_EQ(c.record.RobotHeadList()[0], first);
  EXPECT_EQ(c.rules.GetRobotPortraitId(40, robots), -1);
}

TEST(WinStreakRulesTest, TheFirstShowingOfADayIgnoresTheCooldownAndAnUnsetTimeReadsZero) {
  TileChallenge c;
  const int64_t day = WinStreakRules<StorageWinStreakActivity>::kDay;
  const int64_t morning = kStart + 8 * kHour;
  EXPECT_TRUE(c.rules.TakeAutoPopup(morning));
  EXPECT_EQ(c.record.CdOpenTime(), "");
  // The day's second showing reads the unset time as 0, so it comes at once.
  EXPECT_TRUE(c.rules.TakeAutoPopup(morning + kSecond));
  EXPECT_EQ(c.record.CdOpenTime(), std::to_string(morning + kSecond));
  // The last showing was at one second past, so the 1,800 seconds run until 1,801: 1,800 is still
  // too early and 1,802 is late enough.
  EXPECT_FALSE(c.rules.TakeAutoPopup(morning + 1800 * kSecond));
  EXPECT_TRUE(c.rules.TakeAutoPopup(morning + 1802 * kSecond));
  EXPECT_TRUE(c.rules.TakeAutoPopup(morning + day));
}

}  // namespace
}  // namespace velmora

/*
 * Runs the duel rules on a bare record, with the time handed in as a number, so no clock or game
 * is needed. A duel starts, a caller polls for robot shots and for the end, level wins add the
 * player's balls, and the result is then taken or dropped. The rules keep their state in the
 * record, which the tests read and also set directly to reach a situation quickly.
 */
#include "liveops/golfvs/duel_rules.h"

#include <gtest/gtest.h>

#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kStart = 1'700'000'000'000;

const DuelTraits kGolf{"golf duel", false};
const DuelTraits kScrew{"screw duel", true};

// Shots are due 60 seconds after the start and every 30 after that, as the last interval repeats.
// A duel lasts 150 seconds and three may be played. Reward group 1 pairs 101 with 500 and 201 with
// 2.
DuelSettings Settings() {
  DuelSettings settings;
  settings.rewardGroupIds = {1, 2};
  settings.npcBalls = {1, 3, 10};
  settings.npcWeights = {0, 0, 0};
  settings.cdTime = {60, 30};
  settings.vsTimes = 3;
  settings.vsTime = 150;
  settings.vsPhoto = {1, 2, 3};
  settings.names = {{4, "Ana"}, {9, "Bo"}};
  settings.rewards = {{1, {{101, 201}, {500, 2}}}, {2, {{101}, {300}}}};
  return settings;
}

template <class Record>
struct Duel {
  explicit Duel(const DuelTraits& traits = kGolf, DuelSettings s = Settings())
      : settings(std::move(s)), rules(traits, record, settings) {}
  // Members are built in the order they are declared, so the record and settings must stand before
  // the rules that are constructed from them.
  Record record;
  DuelSettings settings;
  DuelRules<Record> rules;
};

TEST(DuelRulesTest, TheRobotShootsOnItsTimetableAndTheDuelEndsWithItsTime) {
  Duel<StorageGolfVSActivity> duel;
  ASSERT_TRUE(duel.rules.StartDuel(kStart));
  std::vector<int64_t> shots;
  for (int64_t s = 0; s <= 200; ++s) {
    // Shots are drained before the end is checked. The last one falls on second 150, together with
    // the end of the duel, and would be lost the other way round.
    while (duel.rules.CheckIsCanAddRobot(kStart + s * kSecond)) {
      duel.rules.AddRobotBall();
      shots.push_back(s);
    }
    // More than a query: once the time is up it ends the battle, makes the award available and
    // sets the shot counter back to 0.
    if (duel.rules.CheckIsCanReceiveAward(kStart + s * kSecond)) break;
  }
  EXPECT_EQ(shots, (std::vector<int64_t>{60, 90, 120, 150}));
  EXPECT_EQ(duel.record.RobotBallCount(), 4) << "all weights 0 score one ball a shot";
  EXPECT_TRUE(duel.record.IsCanReceiveAward());
  EXPECT_FALSE(duel.record.IsBattle());
  EXPECT_EQ(duel.record.RobotBallTimes(), 0);

  // Shots missed while nothing polled come one per check.
  Duel<StorageGolfVSActivity> away;
  away.rules.StartDuel(kStart);
  int caught = 0;
  // At second 140 the shots of 60, 90 and 120 are due and that of 150 isn't, which makes three.
  while (away.rules.CheckIsCanAddRobot(kStart + 140 * kSecond)) {
    away.rules.AddRobotBall();
    ++caught;
  }
  EXPECT_EQ(caught, 3);

  // Only weighted outcomes are drawn.
  DuelSettings weighted = Settings();
  // With weight on the middle outcome alone each shot scores 3, so five shots give 15.
  weighted.npcWeights = {0, 4, 0};
  Duel<StorageGolfVSActivity> sure(kGolf, weighted);
  sure.rules.StartDuel(kStart);
  for (int i = 0; i < 5; ++i) sure.rules.AddRobotBall();
  EXPECT_EQ(sure.record.RobotBallCount(), 15);
}

TEST(DuelRulesTest, AClockBeforeTheStartCountsNoTimeAndNoIntervalsMeanNoShots) {
  Duel<StorageGolfVSActivity> duel;
  duel.rules.StartDuel(kStart);
  EXPECT_FALSE(duel.rules.CheckIsCanAddRobot(kStart - 10 * kSecond));
  EXPECT_FALSE(duel.rules.CheckIsCanReceiveAward(kStart - 10 * kSecond));
  // Time before the start counts as zero elapsed; a plain subtraction would leave 160 seconds of a
  // 150-second duel.
  EXPECT_EQ(duel.rules.LeftTime(kStart - 10 * kSecond), 150 * kSecond);

  DuelSettings none = Settings();
  none.cdTime.clear();
  Duel<StorageGolfVSActivity> quiet(kGolf, none);
  quiet.rules.StartDuel(kStart);
  EXPECT_FALSE(quiet.rules.CheckIsCanAddRobot(kStart + 100 * kSecond));
}

TEST(DuelRulesTest, BallsFollowTheTry) {
  Duel<StorageGolfVSActivity> duel;
  duel.rules.StartDuel(kStart);
  EXPECT_EQ(duel.rules.OnLevelWin(), 10) << "a win before any counted start";
  struct Case {
    int starts, balls;
  };
  // The first try earns 10, the second 3 and later ones 1. A win clears the count of starts, or
  // the second case would be at its third start and earn 1. With the win before the loop the sum
  // is 10 + 10 + 3 + 1 + 1 = 25.
  for (const Case& k : {Case{1, 10}, Case{2, 3}, Case{3, 1}, Case{5, 1}}) {
    for (int i = 0; i < k.starts; ++i) duel.rules.OnLevelStart();
    EXPECT_EQ(duel.rules.OnLevelWin(), k.balls) << k.starts << " starts";
  }
  EXPECT_EQ(duel.record.PlayerBallCount(), 25);
}

TEST(DuelRulesTest, ASecondStartDoesNothingAndTheDuelsRunOut) {
  Duel<StorageGolfVSActivity> duel;
  EXPECT_TRUE(duel.rules.StartDuel(kStart));
  EXPECT_FALSE(duel.rules.StartDuel(kStart + kSecond));
  EXPECT_EQ(duel.record.BattleCount(), 1);
  for (int i = 2; i <= 3; ++i) {
    // The times lie thousands of seconds on, far past the 150, so this check ends the running duel
    // and the next can start.
    duel.rules.CheckIsCanReceiveAward(kStart + 1000 * kSecond * i);
    duel.rules.DropResult();
    EXPECT_TRUE(duel.rules.StartDuel(kStart + 1000 * kSecond * i));
  }
  duel.rules.CheckIsCanReceiveAward(kStart + 9000 * kSecond);
  EXPECT_TRUE(duel.rules.IsMaxCount());
  EXPECT_FALSE(duel.rules.StartDuel(kStart + 9000 * kSecond));

  // The mode that remembers the free energy gives it once per duel.
  Duel<StorageSMGolfVSActivity> screw(kScrew);
  screw.rules.StartDuel(kStart);
  EXPECT_TRUE(screw.rules.TakeStartEnergy());
  EXPECT_FALSE(screw.rules.TakeStartEnergy());
}

TEST(DuelRulesTest, TwoDuelsInARowPayDifferentGroupsAndAGroupWithoutRowsClearsTheResult) {
  Duel<StorageGolfVSActivity> duel;
  int last = 0;
  for (int i = 0; i < 3; ++i) {
    // Resetting the count and the battle flag lets the loop start duels without playing them out
    // or meeting the limit of three. The last group stays in the record, and with only two groups
    // the draw has to alternate.
    duel.record.SetBattleCount(0);
    duel.record.SetIsBattle(false);
    duel.rules.StartDuel(kStart);
    EXPECT_NE(duel.record.LastRewardGroupId(), last);
    last = duel.record.LastRewardGroupId();
    EXPECT_NE(duel.record.PlayerIconId(), duel.record.RobotIconId());
  }
  EXPECT_TRUE(duel.rules.RobotName() == "Ana" || duel.rules.RobotName() == "Bo");

  duel.record.SetLastRewardGroupId(1);
  duel.record.SetIsCanReceiveAward(true);
  EXPECT_EQ(duel.rules.TakeAward(), (std::vector<std::pair<int, int>>{{101, 500}, {201, 2}}));
  EXPECT_FALSE(duel.record.IsCanReceiveAward());

  // No reward rows exist for group 7. The award comes back empty, yet the flag is cleared, so the
  // player isn't left with a result that can't be collected.
  duel.record.SetLastRewardGroupId(7);
  duel.record.SetIsCanReceiveAward(true);
  EXPECT_TRUE(duel.rules.TakeAward().empty());
  EXPECT_FALSE(duel.record.IsCanReceiveAward());

  DuelSettings none = Settings();
  none.rewardGroupIds.clear();
  Duel<StorageGolfVSActivity> bare(kGolf, none);
  bare.rules.StartDuel(kStart);
  EXPECT_EQ(bare.record.LastRewardGroupId(), 0);
}

}  // namespace
}  // namespace velmora

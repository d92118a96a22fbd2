/*
 * Checks the weekly challenge from plain window arithmetic up to the widget that plays its
 * progress. The tests without a fixture call static functions on hand-made windows; the others
 * load a small ladder and steer the model by server time, level and collected screws. A collected
 * amount becomes steps to play and, for filled steps, entries in a stored record of unpaid
 * rewards, which OnReward, Init or a change of round pays out once. That record outlives the
 * model, so killing the model and calling Init again acts as a new run. After the clock moves,
 * UpdateData must run before the round changes.
 */
#include <gtest/gtest.h>

#include "economy/wallet/user_data.h"
#include "engine/canvas/controls/slider.h"
#include "engine/tweens/tween.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "network/api_manager.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "support/live_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_root.h"

namespace velmora::ScrewScripts {
namespace {

// Windows are in seconds, while the server clock is set in milliseconds, hence the factor of 1000
// wherever a time is handed to it.
constexpr uint64_t kDay = 86'400, kWeek = 7 * kDay;
constexpr uint64_t kNow = 1'760'000'000;

// The grid runs on from the saved end in strides of duration plus pause. In the fifth case the
// saved window is eight days long and ends at kNow - 20 days; two strides of a week lead to a
// start at kNow - 6 days.
TEST(WeeklyRounds, TheNextRoundKeepsTheGridAndEndsInAPauseOrWithoutAGrid) {
  // Both ends belong to a window. Without a pause, three weeks after the saved end, the answer is
  // the week ending at kNow, not the one starting there; with a day's pause, a start that falls
  // exactly on kNow is taken.
  struct Case {
    RoundWindow saved;
    uint64_t now, duration, pause;
    // Empty when no round can follow: the clock stands before the saved start, or duration and
    // pause are both zero and leave no stride to count in.
    std::optional<RoundWindow> next;
  } cases[] = {
      {{0, 0}, kNow, kWeek, 0, RoundWindow{kNow, kNow + kWeek}},                                // the first round
      {{kNow - kDay, kNow + kDay}, kNow, kWeek, 0, RoundWindow{kNow, kNow + kWeek}},            // inside the saved one
      {{kNow + kDay, kNow + kWeek}, kNow, kWeek, 0, std::nullopt},                              // before the saved one
      {{kNow - 4 * kWeek, kNow - 3 * kWeek}, kNow, kWeek, 0, RoundWindow{kNow - kWeek, kNow}},  // three weeks on
      {{kNow - 4 * kWeek, kNow - 3 * kWeek + kDay},
       kNow,
       kWeek,
       0,
       RoundWindow{kNow - 6 * kDay, kNow + kDay}},                                         // its own grid
      {{kNow - 2 * kDay, kNow - kDay}, kNow, kDay, kDay, RoundWindow{kNow, kNow + kDay}},  // at the next start
      {{kNow - 3 * kDay / 2, kNow - kDay / 2},
       kNow,
       kDay,
       kDay,
       RoundWindow{kNow + kDay / 2, kNow + 3 * kDay / 2}},         // in a pause: the next
      {{kNow - 2 * kDay, kNow - kDay}, kNow, 0, 0, std::nullopt},  // no grid at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeeklyChallengeModel::NextRound(c.saved, c.now, c.duration, c.pause), c.next)
        << c.saved.start << ".." << c.saved.end;
  }
}

// An entry is the step's id, the reward's id and its amount. A field that is no number, an empty
// entry and an entry of two fields are dropped without harm to their neighbours, so two of five
// remain, and Write leaves no bar for the dropped ones.
TEST(WeeklyRounds, TheRecordOfEarnedStepsReadsBackAndSkipsDamage) {
  const auto earned = WeeklyRewardRecord::Parse("3_2001_50|x_1_2||4_1202_1800|5_1");
  ASSERT_EQ(earned.size(), 2u);
  EXPECT_EQ(WeeklyRewardRecord::Write(earned), "3_2001_50|4_1202_1800");
  EXPECT_EQ(WeeklyRewardRecord::Write({}), "");
}

// The model on a ladder of 10, 20 and 30 screws for group 100, a week from now.
class WeeklyTest : public LiveTest {
 protected:
  // Tables, group, level and clock are all in place before a test calls the model. Level 8 lies
  // above the unlock level of 5, so collecting counts unless a test lowers it.
  WeeklyTest() {
    LaunchSubSystem<UserData>();
    StartInterface("en");
    Rows<WeeklyChallengeRow> challenges{std::make_shared<WeeklyChallengeRow>(WeeklyChallengeRow{
        .GroupId = 100, .RewardGroup = 1, .UnlockLevel = 5, .PrevivewCD = 86400, .Duration = 604800})};
    Rows<WeeklyChallengeRewardRow> ladder;
    // The needs are per step, not running totals: the whole ladder takes 10 + 20 + 30 = 60 screws.
    // Each amount of coins differs, so a sum tells which steps were paid: 110 is steps 1 and 2.
    for (const auto& [id, need, coins] : {std::tuple{1, 10, 50}, {2, 20, 60}, {3, 30, 70}})
      ladder.push_back(std::make_shared<WeeklyChallengeRewardRow>(WeeklyChallengeRewardRow{
          .RewardGroup = 1, .Id = id, .CollectNum = need, .RewardId = 2001, .RewardCnt = coins}));
    WeeklyChallengeConfigManager::Instance().Set(challenges, ladder);
    Record().SetUserGroup(100);
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(8);
    APIManager::Instance().SaveServerTime(static_cast<int64_t>(kNow) * 1000);
  }

  // A reference into storage: it shows what the model wrote down, and still does after the model
  // is killed.
  static StorageSMWeeklyChallenge& Record() {
    return StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }
  // Flattens the steps waiting to be played into from, to and full length, so that a whole list
  // compares at once.
  static std::vector<std::tuple<int, int, int>> Steps() {
    std::vector<std::tuple<int, int, int>> steps;
    for (const RewardStep& step : Model().CurLevelProgressStep())
      steps.emplace_back(step.StartNum, step.EndNum, step.TotalNum);
    return steps;
  }
  static WeeklyChallengeModel& Model() { return WeeklyChallengeModel::Instance(); }
  // Init comes first because it settles rewards left by an earlier run; UpdateData then gives the
  // round its window from the clock.
  static void Open() {
    Model().Init();
    Model().UpdateData();
    ASSERT_TRUE(Model().IsOpened());
  }
};

TEST_F(WeeklyTest, ALevelFillsStepAfterStepAndTheLastStaysFull) {
  Open();
  EXPECT_EQ(Record().StartTime(), kNow);
  EXPECT_EQ(Record().EndTime(), kNow + kWeek);
  EXPECT_EQ(Record().TotalGroupCount(), 3);
  ASSERT_TRUE(Model().TryAddCollectItem(4));
  ASSERT_TRUE(Model().TryAddCollectItem(40));
  // The second amount replaces the first one's steps. Of 40 screws, 6 take step 1 from 4 to 10, 20
  // fill step 2, and the last 14 start step 3.
  EXPECT_EQ(Steps(), (std::vector<std::tuple<int, int, int>>{{4, 10, 10}, {0, 20, 20}, {0, 14, 30}}));
  EXPECT_EQ(Record().RewardRecord(), "1_2001_50|2_2001_60");
  // The index counts from zero, so 2 is the third step. Its own progress is 14, while the resource
  // below holds the full 44 collected.
  EXPECT_EQ(Model().GetCurCollectIndex(), 2);
  EXPECT_EQ(Record().CurGroupCollectNum(), 14);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMWeekChallengeItem), 44);

  // Step 3 needs 16 more, so 84 of these 100 have nowhere to go.
  ASSERT_TRUE(Model().TryAddCollectItem(100));
  EXPECT_EQ(Steps(), (std::vector<std::tuple<int, int, int>>{{14, 30, 30}})) << "the rest is dropped";
  EXPECT_EQ(Record().CurGroupCollectNum(), 30);
}

TEST_F(WeeklyTest, EveryEarnedStepIsPaidOnceByItsBarOrAtTheNextStart) {
  Open();
  const int coins = Coins();
  ASSERT_TRUE(Model().TryAddCollectItem(10));  // fills step 1, its bar not yet played
  ASSERT_TRUE(Model().TryAddCollectItem(20));  // fills step 2
  EXPECT_EQ(Record().RewardRecord(), "1_2001_50|2_2001_60") << "the second level adds to the unpaid first";
  // Step 2 is claimed ahead of step 1. A claim takes its own entry out of the record, which is why
  // the repeated call finds nothing to pay.
  Model().OnReward(2);
  Model().OnReward(2);
  EXPECT_EQ(Coins(), coins + 60) << "paid once";
  EXPECT_EQ(Record().RewardRecord(), "1_2001_50");
  EXPECT_EQ(Record().CurClaimedGroupNum(), 1);

  // A new run pays what is left before anything else.
  Kill<WeeklyChallengeModel>();
  // Init alone is called here, so the 50 coins left for step 1 must come from it and not from
  // UpdateData.
  Model().Init();
  EXPECT_EQ(Coins(), coins + 110);
  EXPECT_EQ(Record().RewardRecord(), "");
  EXPECT_EQ(Record().CurClaimedGroupNum(), 2);
}

TEST_F(WeeklyTest, StepsEarnedAndNotYetPlayedArePaidOnceWhenTheRoundEnds) {
  Open();
  const int coins = Coins();
  ASSERT_TRUE(Model().TryAddCollectItem(30));  // fills steps 1 and 2; the player goes on to a level, not home
  // One second past the recorded end, so the first round is over beyond doubt.
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(kNow + kWeek + 1) * 1000);
  Model().UpdateData();
  ASSERT_EQ(Record().ActivityRound(), 2);
  EXPECT_EQ(Coins(), coins + 110) << "the ended round's steps";
  EXPECT_EQ(Record().RewardRecord(), "");
  // Settling the old round comes before the counters are cleared; in the other order these two
  // payments would show up as claims of round 2.
  EXPECT_EQ(Record().CurClaimedGroupNum(), 0) << "counted in the round they were earned in";
  // Step 1 exists in the new round too, but its entry left the record with the payout, and the
  // record decides what is paid.
  Model().OnReward(1);  // the widget plays the step late
  EXPECT_EQ(Coins(), coins + 110) << "paid once";
}

TEST_F(WeeklyTest, TheUnlockingLevelAndAFinishedRoundBookNothingAndTheNextRoundStartsAfresh) {
  // Level 5 equals the unlock level: the challenge is open there, yet collecting is refused until
  // level 6.
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(5);
  Open();
  EXPECT_FALSE(Model().TryAddCollectItem(10)) << "the level that opened it";
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(6);
  ASSERT_TRUE(Model().TryAddCollectItem(60));
  // Filling the ladder is not enough to finish the round; the claims complete it, and a completed
  // round counts as closed although its week still runs.
  for (int id : {1, 2, 3}) Model().OnReward(id);
  EXPECT_TRUE(Model().IsCollectAllCurRound());
  EXPECT_FALSE(Model().IsOpened());
  EXPECT_FALSE(Model().TryAddCollectItem(5));

  // A day into the second week. The start stays at kNow + kWeek and does not slide to the moment
  // of the update.
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(kNow + kWeek + kDay) * 1000);
  Model().UpdateData();
  EXPECT_EQ(Record().StartTime(), kNow + kWeek) << "on the grid of the first round";
  EXPECT_EQ(Record().ActivityRound(), 2);
  EXPECT_EQ(Record().CurClaimedGroupNum(), 0);
  EXPECT_EQ(Model().GetCurCollectIndex(), 0);
  EXPECT_TRUE(Model().IsOpened());
}

TEST_F(WeeklyTest, ARoundBegunOnAClockRunAheadRunsFromTheClockPutRightWithWhatItCollected) {
  // The round opened here spans kNow + 30 days to kNow + 37 days, wholly in the future once the
  // clock is corrected.
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(kNow + 30 * kDay) * 1000);
  Open();
  ASSERT_TRUE(Model().TryAddCollectItem(4));

  APIManager::Instance().SaveServerTime(static_cast<int64_t>(kNow) * 1000);
  Kill<WeeklyChallengeModel>();
  Model().Init();
  Model().UpdateData();
  EXPECT_TRUE(Model().IsOpened()) << "not hidden for the thirty days";
  EXPECT_EQ(Record().StartTime(), kNow);
  EXPECT_EQ(Record().EndTime(), kNow + kWeek) << "a week left, not thirty-seven days";
  EXPECT_EQ(Record().ActivityRound(), 1) << "the same round";
  EXPECT_EQ(Record().CurGroupCollectNum(), 4) << "what it collected";

  // The next round follows on the grid from there.
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(kNow + kWeek + 1) * 1000);
  Model().UpdateData();
  EXPECT_EQ(Record().ActivityRound(), 2);
  EXPECT_EQ(Record().StartTime(), kNow + kWeek);
}

// A start further ahead than the pause cannot come from the grid. Such a window moves to begin now
// and keeps its length: 30 to 37 days ahead becomes 0 to 7. A start half a day ahead within a
// day's pause is left alone.
TEST(WeeklyRounds, OnlyARoundFurtherAheadThanAPauseIsBroughtBack) {
  struct Case {
    RoundWindow saved;
    uint64_t pause;
    std::optional<RoundWindow> back;
  } cases[] = {
      {{kNow + 30 * kDay, kNow + 37 * kDay}, 0, RoundWindow{kNow, kNow + kWeek}},  // run ahead a month
      {{kNow + kDay / 2, kNow + 3 * kDay / 2}, kDay, std::nullopt},                // the grid's next, in its pause
      {{kNow + 2 * kDay, kNow + 3 * kDay}, kDay, RoundWindow{kNow, kNow + kDay}},  // beyond any pause
      {{kNow - kDay, kNow + kDay}, 0, std::nullopt},                               // running
      {{0, 0}, 0, std::nullopt},                                                   // none yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeeklyChallengeModel::BroughtBack(c.saved, kNow, c.pause), c.back)
        << c.saved.start << ".." << c.saved.end;
  }
}

TEST_F(WeeklyTest, AStepFilledOnAHiddenWidgetStillGivesTheInputBack) {
  // A reward left unclaimed on one way home, with the round finished, hides the widget on the next; the way home
  // holds input back while the widget plays its steps again.
  Open();
  const int coins = Coins();
  ASSERT_TRUE(Model().TryAddCollectItem(10));
  const Ref<Node> widget = Node::Create("Weekly");
  screwWeeklyChallenge->AddWidget(*widget);
  screwWeeklyChallenge->RefreshWidget(*widget);
  widget->SetActive(false);
  UIRoot::Instance().SetEnableEventSystem(false);
  // The inactive widget must hold up neither the payment nor the return of the input that was
  // switched off above.
  const RoutineHandle moving = StartGlobalRoutine(screwWeeklyChallenge->MoveProgress(widget));
  EXPECT_TRUE(StepUntil([] { return UIRoot::Instance().EnableEventSystem(); }, 5)) << "the input stays off";
  EXPECT_EQ(Coins(), coins + 50);
}

TEST_F(WeeklyTest, AClaimLeftForALevelEndsTheWaitAndKeepsItsStepForTheNextWayHome) {
  // No home is showing here, as in a level the player went into with the claim on screen.
  Open();
  const int coins = Coins();
  ASSERT_TRUE(Model().TryAddCollectItem(10));
  // Taken before the routine runs, to show afterwards that playing the steps without a finished
  // claim did not use them up.
  const size_t steps = Model().CurLevelProgressStep().size();
  const Ref<Node> widget = Node::Create("Weekly");
  screwWeeklyChallenge->AddWidget(*widget);
  screwWeeklyChallenge->RefreshWidget(*widget);
  UIRoot::Instance().SetEnableEventSystem(false);
  const RoutineHandle moving = StartGlobalRoutine(screwWeeklyChallenge->MoveProgress(widget));
  EXPECT_TRUE(StepUntil([&] { return !moving.IsRunning(); }, 5)) << "the way home still waits for the claim";
  EXPECT_TRUE(StepUntil([] { return UIRoot::Instance().EnableEventSystem(); }, 5)) << "the input stays off";
  EXPECT_EQ(Coins(), coins + 50) << "paid as its bar filled";
  EXPECT_EQ(Model().CurLevelProgressStep().size(), steps) << "the next way home plays them again";
}

// The way back to the login stops every routine and then completes every tween: a bar filling then ends without the
// steps' routine, and the widget stays at the end of its step.
TEST_F(WeeklyTest, ABarThatFillsWhenTheRoutinesStopEndsAlone) {
  Open();
  ASSERT_TRUE(Model().TryAddCollectItem(10));
  const Ref<Node> widget = Node::Create("Weekly");
  screwWeeklyChallenge->AddWidget(*widget);
  screwWeeklyChallenge->RefreshWidget(*widget);
  const RoutineHandle moving = StartGlobalRoutine(screwWeeklyChallenge->MoveProgress(widget));
  Step();
  ASSERT_TRUE(moving.IsRunning());
  // The order matters: with the routine stopped first, completing the tween must bring the bar to
  // its end without the routine's help.
  moving.Stop();
  EXPECT_GT(Tweens::KillAll(/*complete=*/true), 0) << "the bar was filling";
  ASSERT_TRUE(widget);
  // Ten of ten screws is a full bar, hence 1; a tween cut off midway would leave less.
  EXPECT_FLOAT_EQ(widget->Child<Slider>("RewardSlider/Slider")->NormalizedValue(), 1);
}

}  // namespace
}  // namespace velmora::ScrewScripts

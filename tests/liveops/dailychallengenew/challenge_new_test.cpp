/*
 * Checks the challenge calendar from its config sheets up to its window. A test feeds a JSON
 * module to the config manager, has the calendar reload, sets the server's clock, and then asks
 * for days, pay, levels or the popup. Config, calendar, level kind and server time sit in
 * process-wide singletons, so the fixture and its helpers set them again for a test. The last test
 * leaves the fixture aside and runs two whole games in a row to see the window open in both.
 */
#include "configs/challenge_configs_manager.h"
#include "configs/m3_config_manager.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "network/api_manager.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Two months: March 2027 from a Monday with its boxes at 2, 4, 6 and 8 won days, then April, whose last row carries
// the last day shown although a March row stands after it.
constexpr std::string_view kModule = R"({
  "activityconfig": [{"Id": 1, "OpenType": [1], "OpenTypeParam": [5]}, {"Id": 1, "OpenType": [1], "OpenTypeParam": [0]}],
  "rewardsdaily": [{"Id": 1, "RewardIds": [101], "Nums": [40]}],
  "leveldate": [{"Id": 20270301, "Week": 0, "LevelId": 96001, "UnlockNode": [2, 4, 6, 8], "RewardsId": [1, 2, 3, 4]},
                {"Id": 20270302, "LevelId": 96002},
                {"Id": 20270401, "Week": 3, "LevelId": 96001, "UnlockNode": [5, 10, 15, 20], "RewardsId": [1, 2, 3, 4]},
                {"Id": 20270303, "LevelId": 96003}]})";

class ChallengeNewTest : public LiveTest {
 protected:
  ChallengeNewTest() {
    // The configs are loaded before any calendar is asked for. The 40 played levels set below lie
    // well above the module's thresholds of 5 and 0, so the level count doesn't hold the calendar
    // shut.
    M3ConfigManager::Instance().InitConfigs();
    ChallengeConfigsManager::Instance().InitConfigs();
    LaunchSubSystem<UserData>();
    LaunchSubSystem<LevelGroupSystem>();
    StartInterface("en");
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  }
  // The level kind lives in a singleton that outlasts the fixture. Left at a challenge kind, it
  // would change what later tests in the process see.
  ~ChallengeNewTest() override { LevelDataModel::Instance().levelEnum = LevelEnum::Normal; }

  // The calendar on this module, read afresh.
  ActivityDailyChallengeNewManager& Calendar(std::string_view module = kModule) {
    DailyChallengeNewConfigManager::Instance().InitConfig(MetaData{99, 99, 100}, std::string(module));
    ActivityDailyChallengeNewManager& calendar = ActivityDailyChallengeNewManager::Instance();
    // The reload has to follow InitConfig: the calendar is one instance for the whole process and
    // may still stand on the module of an earlier call.
    calendar.Reload();
    return calendar;
  }

  // The server's clock at that moment of a UTC day.
  static void At(int year, int month, int day, int hour, int minute = 0) {
    APIManager::Instance().SaveServerTime(DateTime(year, month, day, hour, minute).ToUnixMilliseconds());
  }
};

TEST_F(ChallengeNewTest, TodaysWinPaysMoreThanAMissedDaysAndOnlyAChallengeLevelIsRecorded) {
  ActivityDailyChallengeNewManager& calendar = Calendar();
  At(2027, 3, 2, 23, 59);
  // The pay depends on the selected day compared with the server's day. Selected 2 March pays 10
  // coins and 100 keys while the server is at 23:59 that day, and 3 coins and 30 keys two minutes
  // later, when the day key has become 20270303.
  calendar.CurSelectDate = 20270302;
  EXPECT_EQ(calendar.GetWinCoin(), 10);
  EXPECT_EQ(calendar.GetWinKeys(), 100);
  // Started before midnight and won after it: the day has gone by.
  At(2027, 3, 3, 0, 1);
  EXPECT_EQ(calendar.GetWinCoin(), 3);
  EXPECT_EQ(calendar.GetWinKeys(), 30);
  EXPECT_EQ(ActivityDailyChallengeNewManager::TodayKey(), 20270303);

  LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
  // LevelComplete reads the kind of the level being played, so a win in a normal level leaves the
  // selected day open.
  calendar.LevelComplete();
  EXPECT_FALSE(calendar.IsPassChallengeLevel(20270302));
  LevelDataModel::Instance().levelEnum = LevelEnum::ChallengeNew;
  // The win is booked on the selected day, not on the server's: 20270302 is marked although it is
  // already 3 March. It counts for month 202703 alone.
  calendar.LevelComplete();
  EXPECT_TRUE(calendar.IsPassChallengeLevel(20270302));
  EXPECT_TRUE(calendar.curLevelComplete);
  EXPECT_EQ(calendar.MonthFinishDateCount(202703), 1);
  EXPECT_EQ(calendar.MonthFinishDateCount(202704), 0);
}

TEST_F(ChallengeNewTest, AMonthWithoutDaysShowsTheLastAndNoDateLiesBeyondTheLastRow) {
  ActivityDailyChallengeNewManager& calendar = Calendar();
  EXPECT_TRUE(calendar.IsEnable()) << "the later row of the same id opens it at once";
  // A month key is the day's Id without its last two digits, so 20270301 belongs to 202703. The
  // highest key is April's, even though the sheet ends with a March row.
  EXPECT_EQ(calendar.MinKey(), 202703);
  EXPECT_EQ(calendar.MaxKey(), 202704);
  ASSERT_NE(calendar.GetMonthLevelDates(202703), nullptr);
  // Rows are gathered by month, not by neighbourhood: the row 20270303 stands after April and
  // still joins the other two of March.
  EXPECT_EQ(calendar.GetMonthLevelDates(202703)->size(), 3u);
  ASSERT_NE(calendar.GetMonthLevelDates(203001), nullptr);
  // January 2030 has no rows, so the call answers with April's list instead of null.
  EXPECT_EQ(calendar.GetMonthLevelDates(203001)->front()->Id, 20270401);
  // The upper limit is the row at the end of the sheet, 20270303, not the highest date in it,
  // 20270401. June is therefore cut back to 3 March, a clock of 1970 is raised to 1 March, and a
  // date within the limits comes back unchanged.
  EXPECT_EQ(calendar.GetDateTime(DateTime(2027, 6, 1)), DateTime(2027, 3, 3)) << "the sheet's last row";
  EXPECT_EQ(calendar.GetDateTime(DateTime(2027, 3, 1)), DateTime(2027, 3, 1));
  EXPECT_EQ(calendar.GetDateTime(DateTime(1970, 1, 2)), DateTime(2027, 3, 1)) << "a clock before the first row";
  EXPECT_EQ(calendar.GetSliderNodes(20270301), (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(calendar.GetLevelId(20270302), 96002);
  // A day without a row gives level 0.
  EXPECT_EQ(calendar.GetLevelId(20270309), 0);

  // Days that cannot be read leave the calendar off, whatever else the module holds.
  EXPECT_FALSE(Calendar(R"({"activityconfig": [{"Id": 1}], "rewardsdaily": [], "leveldate": []})").IsEnable());
  // One bad row is enough: 20271399 would be day 99 of month 13, and the valid 20270301 beside it
  // doesn't save the sheet.
  EXPECT_FALSE(Calendar(R"({"activityconfig": [{"Id": 1}], "rewardsdaily": [],
                            "leveldate": [{"Id": 20270301}, {"Id": 20271399}]})")
                   .IsEnable());
}

TEST_F(ChallengeNewTest, TheDifficultyLadderIsClimbedFromTheWantedRowAndClampedAtItsEnds) {
  ActivityDailyChallengeNewManager& calendar = Calendar();
  const auto level = calendar.GetLevelConfig(96001);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->layout2, 0) << "a day's level has one layout";
  const int own = level->difficultyLevel;
  const auto at = [&](int difficulty, int adjust) {
    // A missing row becomes -1, so that a case which finds nothing fails as a plain mismatch and
    // doesn't dereference null.
    const auto row = calendar.GetDynamicDifficulty(level->layout, difficulty, adjust);
    return row ? row->difficultyLevel : -1;
  };
  // Three rows: two easier steps below the level's own.
  struct Case {
    int difficulty, adjust, expected;
  };
  // An adjustment moves along the rows and stops at either end: from the level's own row, -9 stops
  // two below it and 5 stays put. Difficulty 99 matches no row and behaves like a place one before
  // the easiest: 0 and 1 both give the easiest row, and 2 gives the one after it.
  for (const Case& step :
       {Case{own, 0, own}, Case{own, -1, own - 1}, Case{own, -9, own - 2}, Case{own, 5, own}, Case{own - 2, 1, own - 1},
        Case{99, 0, own - 2}, Case{99, 1, own - 2}, Case{99, 2, own - 1}}) {
    EXPECT_EQ(at(step.difficulty, step.adjust), step.expected) << step.difficulty << " " << step.adjust;
  }
  // An unknown layout has no rows to clamp to, so the answer is null.
  EXPECT_EQ(calendar.GetDynamicDifficulty(-5, own, 0), nullptr);
  const auto row = calendar.GetDynamicDifficulty(level->layout, own, 0);
  EXPECT_TRUE(row->mapTileWeight.empty()) << "a single number does not become a list";
  EXPECT_GT(row->numberOfCards, 0);
}

TEST_F(ChallengeNewTest, TheDailyPopupTakesItsDayOnlyWhenItOpensButTheCalendarReturnsAfterEveryLevel) {
  ActivityDailyChallengeNewManager& calendar = Calendar();
  UIManager& windows = UIManager::Instance();
  // No scene shows it here: nothing opens, and the day's popup stays to be shown.
  EXPECT_FALSE(calendar.CanShowUI());
  EXPECT_EQ(ActivityDailyChallengeNewManager::DailyChallengeNewStorange().PopupTimeStampMs(), 0u);
  // The stamp is written by hand because no popup has opened in this test; with today's time in it
  // the calendar must hold back.
  ActivityDailyChallengeNewManager::DailyChallengeNewStorange().SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  EXPECT_FALSE(calendar.CanShowUI()) << "shown today";
  LevelDataModel::Instance().levelEnum = LevelEnum::ChallengeNew;
  calendar.CurSelectDate = 20270302;
  // Today's stamp is still in place, yet both calls answer true: after a challenge level the daily
  // limit doesn't apply. The window is then waited for in steps, since it need not be open when
  // the call returns.
  EXPECT_TRUE(calendar.CanShowUI());
  EXPECT_TRUE(calendar.CanShowUI());
  EXPECT_TRUE(StepUntil([&] { return windows.GetOpenedWindowByPath(ActivityDailyChallengeNewManager::MainUI); }));
}

TEST_F(ChallengeNewTest, AnUnreadablePaySettingPaysNothingAndAnEmptyOneKeepsTheBuiltInAmount) {
  ActivityDailyChallengeNewManager& calendar = Calendar();
  // The second argument is what an unreadable setting yields, here 0. An empty setting ignores it
  // and keeps the built-in 30, and without the argument unreadable text keeps the built-in 10.
  EXPECT_EQ(ChallengeDays::Pay::Read([](std::string_view) { return "ten"; }, 0).curDayCoins, 0);
  EXPECT_EQ(ChallengeDays::Pay::Read([](std::string_view) { return ""; }, 0).beforeDayKeys, 30);
  EXPECT_EQ(ChallengeDays::Pay::Read([](std::string_view) { return "ten"; }).curDayCoins, 10)
      << "the older calendar keeps its amount";
  calendar.SetPassDayCoinBuy(20270301);
  // Marking the same day twice must leave a single entry in the record, as the size below shows.
  calendar.SetPassDayCoinBuy(20270301);
  EXPECT_TRUE(calendar.GetPassDayCoinBuy(20270301));
  EXPECT_EQ(ActivityDailyChallengeNewManager::DailyChallengeNewStorange().DataState().size(), 1u);
}

// The calendar lives as long as the process, a window manager as long as a start of the game: a game started anew in
// the same process opens the calendar as the first start did.
TEST(TheCalendar, OpensInTheNextGameOfTheProcess) {
  const auto open = [](Driver& game) {
    game.EnterLobby();
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
    DailyChallengeNewMainController::Show(false);
    game.Wait(0.5);
    return static_cast<bool>(UIManager::Instance().GetOpenedWindowByPath(ActivityDailyChallengeNewManager::MainUI));
  };
  {
    // The inner block ends the first game, and its destructor runs before the second one is built,
    // so the two never overlap.
    Driver game;
    ASSERT_TRUE(open(game));
  }
  Driver game;
  EXPECT_TRUE(open(game));
}

}  // namespace
}  // namespace velmora

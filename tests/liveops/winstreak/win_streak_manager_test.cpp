#include "liveops/winstreak/win_streak_manager.h"
#include "drive/activity_files.h"
#include "drive/activity_listing.h"

#include <gtest/gtest.h>

#include "analytics/analytics_test.h"
#include "economy/wallet/user_data.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "proto/velmora_bi.pb.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"
#include "support/storage_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// Daily turns, an hour to win, ten minutes' wait after a failure; a prize of 10,000 coins. Robots drop out at a
// fixed 10 % a step, and the counts are forced after steps 5, 6 and 7.
constexpr char kSheets[] = R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
  "activityconfig": [{"Id": 1, "ActivityId": 1}],
  "base": [{"Id": 1, "TurnTime": 86400, "TimeLimit": 3600, "FailWaitTime": 600, "HardControllCnt": [40, 20, 12],
            "HardControllMin": [30, 14, 6], "HardControllMax": [30, 14, 6], "RewardId": [101], "RewardCnt": [10000]}],
  "outrate": [{"Id": 1, "LevelRange": 100000, "OutRateMin": [10], "OutRateMax": [10], "UpRate": 5}],
  "robot": [{"Name": "Robot"}],
  "robotavatar": [{"Id": 1, "ImageName": "head_1"}, {"Id": 2, "ImageName": "head_2"}, {"Id": 25, "ImageName": "head_25"}]})";

class WinStreakManagerTest : public AnalyticsTest {
 protected:
  WinStreakManagerTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<LevelGroupSystem>();
    StartInterface("en");
    // As the activity list's download would have left them.
    DriveActivityFiles::Lay("WinStreak");
    // The steps are tile levels: the level model lasts the process, and an earlier test may have played a calendar or
    // a dungeon level last.
    LevelDataModel::Instance().SetLevelEnum(LevelEnum::Normal);
  }

  void Start(const std::string& id = "streak_1", const std::string& sheets = kSheets) {
    WinStreakConfigManager::Instance().InitConfig(MetaData{38, 38, 100}, sheets);
    ListActivity({.id = id, .type = streak.Guid(), .endsIn = 3 * kDay, .rewardsEndIn = 4 * kDay, .from = start});
    At(kMinute);
    streak.UpdateActivityState();
  }

  void At(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }

  // Plays one level of the challenge to a win or a loss, as the level's events tell it.
  void Play(bool win, bool replay = false, LevelEnum kind = LevelEnum::Normal) {
    LevelDataModel::Instance().SetLevelEnum(kind);
    auto& events = Game::EventManager::Instance().M3GameDispatcher();
    events.DispatchEvent(Game::M3GameEvent::M3_LEVEL_ENTER, {.Boolean = replay});
    if (win) events.DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY);
  }

  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
  StorageWinStreakActivity& Record() { return streak.StorageWinStreak(); }

  // Whole days from the epoch, and a little, so that the turns and the days do not meet.
  const int64_t start = (Clock::UnixMilliseconds() / kDay - 2) * kDay + 3 * kHour;
  ActivityWinStreakManager& streak = ActivityWinStreakManager::Instance();
};

TEST_F(WinStreakManagerTest, SevenWinsPayTheShareOnceWithTheStepThatWinsIt) {
  Start();
  ASSERT_TRUE(streak.ShowActive());
  streak.CheckUpdateTurn();
  ASSERT_TRUE(streak.IsCanStartChallenge());
  streak.StartChallenge();
  EXPECT_EQ(streak.RobotCount(), 99);

  const int coins = Coins();
  std::vector<int> robots;
  for (int step = 1; step <= 7; ++step) {
    Play(true);
    EXPECT_TRUE(streak.IsCanPopOnGameWin() || step == 7) << step;
    EXPECT_TRUE(streak.LevelChange());
    EXPECT_EQ(streak.UpdateLevelInfo(), step < 7 ? WinStreakStep::Continues : WinStreakStep::Won) << step;
    robots.push_back(streak.RobotCount());
  }
  // 10 % a step, rounded down; then forced into the ranges of steps 5, 6 and 7.
  EXPECT_EQ(robots, (std::vector{90, 81, 73, 66, 30, 14, 6}));
  EXPECT_EQ(Coins(), coins + 1429) << "ceil(10000 / 7)";
  EXPECT_FALSE(streak.IsInChallenge());
  EXPECT_TRUE(streak.CurrentTurnRewardState());
  EXPECT_FALSE(streak.IsCanStartChallenge()) << "one win a turn";

  // The prize window only shows the share: nothing more is paid, and nothing waits for the way home.
  EXPECT_FALSE(streak.CanShowUI());
  EXPECT_EQ(Coins(), coins + 1429);

  // The next turn starts afresh.
  At(kDay + kMinute);
  streak.CheckUpdateTurn();
  EXPECT_TRUE(streak.IsCanStartChallenge());
}

TEST_F(WinStreakManagerTest, AReplayOrALossEndsTheChallengeAndARetryWaitsInsideTheTurn) {
  Start();
  streak.CheckUpdateTurn();
  streak.StartChallenge();
  Play(true);
  streak.UpdateLevelInfo();

  // A win of a level started as a replay does not count.
  Play(true, true);
  EXPECT_FALSE(streak.IsCanPopOnGameWin());
  EXPECT_EQ(streak.UpdateLevelInfo(), WinStreakStep::Lost);
  EXPECT_EQ(Record().Level(), 1);
  EXPECT_FALSE(streak.IsCanStartChallenge());
  EXPECT_TRUE(streak.IsCanStartInCurrentTurn());

  At(kMinute + 11 * kMinute);
  EXPECT_TRUE(streak.IsCanStartChallenge()) << "the ten minutes' wait is over";

  // A failure whose wait would end after the turn allows no retry in that turn.
  At(kDay - 5 * kMinute);
  streak.StartChallenge();
  Play(false);
  EXPECT_TRUE(streak.IsCanPopOnGameFail());
  EXPECT_EQ(streak.UpdateLevelInfo(), WinStreakStep::Lost);
  At(kDay - kMinute);
  EXPECT_FALSE(streak.IsCanStartChallenge());
  EXPECT_FALSE(streak.IsCanStartInCurrentTurn());
}

TEST_F(WinStreakManagerTest, EachSettledStepReportsTheStepItReached) {
  Start();
  streak.CheckUpdateTurn();
  streak.StartChallenge();
  Play(true);
  streak.UpdateLevelInfo();
  Play(true);
  streak.UpdateLevelInfo();
  // Lost: the record goes back to the two steps done, the report still names the third played.
  Play(false);
  ASSERT_EQ(streak.UpdateLevelInfo(), WinStreakStep::Lost);
  ASSERT_EQ(Record().Level(), 2);

  std::vector<std::string> steps;
  for (const auto& event : Queued<proto::BiEventVelmora>()) {
    if (event.game_event().game_event_type() == proto::BiEventVelmora::GAME_EVENT_TILE_LAVA_QUEST)
      steps.push_back(event.game_event().data1());
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(WinStreakManagerTest, LevelsOfTheCalendarAndTheDungeonsAreNoSteps) {
  Start();
  streak.CheckUpdateTurn();
  streak.StartChallenge();
  for (const LevelEnum kind : {LevelEnum::Challenge, LevelEnum::ChallengeNew, LevelEnum::FlowerDungeon}) {
    Play(true, false, kind);
    EXPECT_EQ(Record().EnterLevel(), 0) << static_cast<int>(kind);
    EXPECT_FALSE(streak.CanShowQuitTip());
  }
  Play(false);
  EXPECT_EQ(Record().EnterLevel(), 1);
  EXPECT_TRUE(streak.CanShowQuitTip());
}

TEST_F(WinStreakManagerTest, TheWayHomeInvitesOnceADayAndAgainAfterTheCooldown) {
  Start();
  ASSERT_TRUE(streak.CanShowUI()) << "the first of the day";
  UIManager::Instance().CloseWindow(ActivityWinStreakManager::UIWait);
  ASSERT_TRUE(streak.CanShowUI()) << "the first after the cooldown, from an unset time that reads 0";
  UIManager::Instance().CloseWindow(ActivityWinStreakManager::UIWait);
  EXPECT_FALSE(streak.CanShowUI()) << "within the cooldown";
  At(kMinute + 31 * kMinute);
  EXPECT_TRUE(streak.CanShowUI()) << "after the 30 minutes of the global setting";
  UIManager::Instance().CloseWindow(ActivityWinStreakManager::UIWait);

  // A played step that waits to be settled opens the map on the way home instead.
  streak.StartChallenge();
  EXPECT_FALSE(streak.CanShowUI()) << "no step played yet";
  Play(true);
  EXPECT_TRUE(streak.CanShowUI());
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(ActivityWinStreakManager::UIMain));
}

TEST_F(WinStreakManagerTest, TheRewardTimeStillPlaysAndAfterItEveryHookIsSilent) {
  Start();
  At(3 * kDay + kHour);
  ASSERT_TRUE(streak.ShowActive()) << "in the reward time";
  streak.CheckUpdateTurn();
  streak.StartChallenge();
  Play(true);
  EXPECT_TRUE(streak.IsCanPopOnGameWin());

  At(4 * kDay + kHour);
  EXPECT_FALSE(streak.ShowActive());
  EXPECT_FALSE(streak.IsCanPopOnGameWin());
  EXPECT_FALSE(streak.CanShowUI());
  EXPECT_TRUE(streak.IsInChallenge()) << "a running challenge is left as it is";
}

TEST_F(WinStreakManagerTest, ANewActivityStartsWithAnEmptyRecord) {
  Start("streak_1");
  streak.CheckUpdateTurn();
  streak.StartChallenge();
  Start("streak_2");
  EXPECT_FALSE(streak.IsInChallenge());
  EXPECT_EQ(Record().ChallengeTimes(), 0);
}

// Sheets from the server whose turns had no length (or whose activity had no base row) left a contest that could not
// be played: each poll moved the record to a new turn, and a challenge started ended at the activity's start. The
// built-in sheets serve instead, whose activity 1 opens at 20 levels played.
TEST_F(WinStreakManagerTest, ServerSheetsThatCannotBePlayedGiveWayToTheBuiltInOnes) {
  const auto changed = [](std::string_view from, std::string_view to) {
    std::string sheets = kSheets;
    sheets.replace(sheets.find(from), from.size(), to);
    return sheets;
  };
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
  const struct {
    std::string id, sheets;
  } cases[] = {
      {"turn_of_0", changed(R"("TurnTime": 86400,)", R"("TurnTime": 0,)")},
      {"no_turn", changed(R"("TurnTime": 86400,)", "")},
      {"no_base_row", changed(R"("base": [{"Id": 1,)", R"("base": [{"Id": 2,)")},
  };
  for (const auto& [id, sheets] : cases) {
    Start(id, sheets);
    EXPECT_FALSE(WinStreakConfigManager::Instance().IsRemote()) << id;
    ASSERT_TRUE(streak.ShowActive()) << id;
    streak.CheckUpdateTurn();
    EXPECT_GT(streak.TurnLeftTime(), 0) << id;
    ASSERT_TRUE(streak.IsCanStartChallenge()) << id;
    streak.StartChallenge();
    EXPECT_GT(streak.ChallengeLeftTime(), kHour - kMinute) << id << ": the built-in hour";
    EXPECT_LE(streak.ChallengeLeftTime(), kHour) << id;
    Play(true);
    EXPECT_EQ(streak.UpdateLevelInfo(), WinStreakStep::Continues) << id;
    EXPECT_TRUE(streak.IsInChallenge()) << id;
  }
  Start("playable");
  EXPECT_TRUE(WinStreakConfigManager::Instance().IsRemote()) << "sheets that can be played still serve";
}

// The list comes every few minutes, and each runs this step. Outside the activity's window it once chose the row again
// by way of none, which counted as a change: the profile was saved and uploaded for nothing.
TEST_F(WinStreakManagerTest, OutsideItsWindowTheStepOfAListChangesNothingInTheProfile) {
  Start();
  At(4 * kDay + kHour);
  ASSERT_FALSE(streak.ShowActive());
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { streak.UpdateActivityState(); }));
  EXPECT_EQ(Record().ActiveId(), 1);
}

}  // namespace
}  // namespace velmora

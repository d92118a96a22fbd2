/*
 * Checks the calendar of daily challenges: which day it selects, what a win pays, which chest a
 * day has, when its window pops up and what the level hooks count. Days are numbers such as
 * 20260716, and months such as 202607. The tests write wins and opened boxes into the stored
 * record, then let the manager choose from it. Selecting a day comes first wherever pay or a box
 * is checked, since both follow the selection.
 */
#include "configs/challenge_configs_manager.h"
#include "engine/data/preferences.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/ports.h"
#include "liveops/daily/challenge/challenge_views.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "liveops/daily/daily_test.h"
#include "storage/records/storage_m3_game.h"

namespace velmora {
namespace {

class ChallengeTest : public DailyTest {
 protected:
  static DailyChallengeManager& Calendar() { return DailyChallengeManager::Instance(); }
  static StorageDailyChallenge& Record() { return DailyChallengeManager::Record(); }
  // Only ever sets marks. Passing false leaves an opened box open, so a test that needs a day
  // unwon has to clear it itself.
  static void Win(int day, bool boxOpened) {
    Record().ChallengePassData().Set(day, true);
    if (boxOpened) Record().BoxData().Set(day, true);
  }
  // Passing true makes the calendar choose anew from the record. Without this call CurChallengeId
  // could still show the choice made before the last win.
  static int Selected() {
    Calendar().UpdateCurDateTime(true);
    return Calendar().CurChallengeId;
  }
};

// Days not yet won come first, the latest before the others: today, then the 12th. Once all are
// won, days with a closed box follow, and there the 4th is taken ahead of the 9th. With nothing
// left, the choice is kNoSelection.
TEST_F(ChallengeTest, ChoosesTheLatestDayThatStillHasSomethingToDo) {
  EXPECT_EQ(Selected(), 20260716);
  Win(20260716, true);
  // Every day up to today won, and the boxes open but for the 4th and the 9th.
  for (int day = 1; day < 16; ++day) Win(20260700 + day, day != 4 && day != 9);
  Record().ChallengePassData().Set(20260712, false);
  EXPECT_EQ(Selected(), 20260712);
  Win(20260712, true);
  EXPECT_EQ(Selected(), 20260704);
  Win(20260704, true);
  Win(20260709, true);
  EXPECT_EQ(Selected(), DailyChallengeManager::kNoSelection);
  // A day that lies ahead is never chosen.
  EXPECT_TRUE(Calendar().IsLevelLock(20260717));
}

TEST_F(ChallengeTest, PaysMoreForTodaysChallengeAndPaysEveryWin) {
  // Pay is read through the levels' port while the day is set on the manager, so the same object
  // must answer for the new day after each SetSelect: 10 coins and 100 keys today, 3 and 30 for a
  // past day.
  const auto& levels = *dailyChallengeLevels;
  Calendar().SetSelect(20260716);
  EXPECT_EQ(levels.GetWinCoin(), 10);
  EXPECT_EQ(levels.GetWinKeys(), 100);
  Calendar().SetSelect(20260702);
  EXPECT_EQ(levels.GetWinCoin(), 3);
  EXPECT_EQ(levels.GetWinKeys(), 30);
  EXPECT_EQ(levels.CurLevelId(), ChallengeConfigsManager::Instance().GetChallengeConfig(20260702)->levelId);
}

// Days 1, 5 and 9 share chest 1, and days 2 and 6 share chest 2: four days on, the same chest
// comes round again. Opening the box fills the list passed in and marks the day in the record.
TEST_F(ChallengeTest, BoxesTakeTurnsByTheDayOfTheMonth) {
  const auto chest = [](int day) { return ChallengeConfigsManager::Instance().GetChallengeChest(202607, day); };
  for (const int day : {20260701, 20260705, 20260709}) EXPECT_EQ(chest(day)->id, 1) << day;
  for (const int day : {20260702, 20260706}) EXPECT_EQ(chest(day)->id, 2) << day;
  Calendar().SetSelect(20260705);
  Calendar().SetSelectGroup(202607, false);
  std::vector<Proceeds> rewards;
  Calendar().OpenRewardBoxInGame(rewards);
  EXPECT_FALSE(rewards.empty());
  EXPECT_TRUE(Record().BoxData().ValueOr(20260705));
}

TEST_F(ChallengeTest, PopsOnlyWhenSwitchedOnAndOnceADay) {
  using Window = UIDailyChallengeMainController;
  EXPECT_FALSE(Window::CanShowUIFirist());
  EXPECT_FALSE(Window::CanShowUI());
  EXPECT_FALSE(Window::CanShowUIVictory());

  SwitchCalendarOn();
  // A new player waits for the new unlock level, and the first rule only fires at it exactly.
  EXPECT_EQ(Calendar().UnlockLevel(), 15);
  LevelGroupSystem::Instance().DebugJumpLevel(17);
  EXPECT_FALSE(Window::CanShowUIFirist());
  // This is more than a question: answering true also opens the window, as the next lines see, and
  // uses up the day's one showing. A second call on that day says no.
  EXPECT_TRUE(Window::CanShowUI());
  Step(2);
  EXPECT_TRUE(Windows().GetOpenedWindowByPath(UINameConst::UIDailyChallenge));
  EXPECT_FALSE(Window::CanShowUI());
  SkipDays(1);
  Calendar().UpdateCurDateTime(false);
  EXPECT_TRUE(Window::CanShowUI());
}

// The switch is the data folder's: a game started anew in the process on a folder without it has it off.
TEST_F(ChallengeTest, TheSwitchIsThatOfTheDataFolderInUse) {
  SwitchCalendarOn();
  ASSERT_TRUE(TesterSettings::DailyChallengeOn());
  // A copy of the path, needed to return to this folder. Going back must show the switch on again,
  // so looking elsewhere has not changed what is stored here.
  const std::filesystem::path first = Files::DataFolder();
  Files::SetDataFolder(first / "another");
  EXPECT_FALSE(TesterSettings::DailyChallengeOn());
  Files::SetDataFolder(first);
  EXPECT_TRUE(TesterSettings::DailyChallengeOn());
}

// The normal level uses the same id and the selected day on purpose. Had its start been counted,
// the play count at the end would be 2, not 1.
TEST_F(ChallengeTest, LevelHooksCountOnlyChallengeLevels) {
  LevelDataModel& level = LevelDataModel::Instance();
  Calendar().SetSelect(20260716);
  level.levelEnum = LevelEnum::Normal;
  Calendar().BeginPlayLevel(90016);
  Calendar().LevelComplete();
  EXPECT_FALSE(Calendar().IsPassChallengeLevel(20260716));
  level.levelEnum = LevelEnum::Challenge;
  level.CurrLevelID = 90016;
  Calendar().BeginPlayLevel(90016);
  Calendar().LevelFail();
  Calendar().LevelComplete();
  EXPECT_EQ(Record().LevelPlayCount().ValueOr(90016), 1);
  EXPECT_EQ(Record().FailCountData().ValueOr(90016), 1);
  EXPECT_TRUE(Calendar().IsPassChallengeLevel(20260716));
}

// A price of 0 is a real price and differs from having none. Empty text, words and negative
// numbers all give no price.
TEST_F(ChallengeTest, AMissedDayHasNoPriceUnlessItsSettingIsANumber) {
  const struct {
    std::string_view text;
    std::optional<int> price;
  } cases[] = {{"100", 100}, {"0", 0}, {"", std::nullopt}, {"lots", std::nullopt}, {"-5", std::nullopt}};
  for (const auto& [text, price] : cases) EXPECT_EQ(DailyChallengeManager::MissedDayPrice(text), price) << text;
}

// A later start of the game in the same process shows and pays by its own day.
TEST(ChallengeOverStarts, ALaterStartOfTheGameShowsItsOwnDay) {
  const auto start = [](Driver& game, DateTime now) {
    // The clock is set before the interface starts, so that the calendar takes its day from the
    // new date.
    Clock::Manual()->SetUtcNow(now);
    game.StartInterface();
  };
  {
    Driver first{{.server = false}};
    start(first, DateTime(2026, 7, 10, 10, 0, 0));
    ASSERT_EQ(DailyChallengeManager::Instance().CurDayChallengeId, 20260710);
  }
  // The preferences are closed before the folder changes, so the later start opens those of its
  // own folder.
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "ChallengeOverStarts" / "Later");
  Driver game{{.server = false}};
  start(game, DateTime(2026, 7, 16, 10, 0, 0));
  DailyChallengeManager& calendar = DailyChallengeManager::Instance();
  EXPECT_EQ(calendar.CurDayChallengeId, 20260716);
  calendar.SetSelect(20260716);
  EXPECT_EQ(calendar.GetWinCoin(), 10) << "today's pay";
}

}  // namespace
}  // namespace velmora

#include "app/backhome/back_home_control.h"
#include "drive/lobby.h"
#include "drive/node_search.h"
#include "economy/energy/energy_model.h"
#include "framework/utils/time_utils.h"
#include "journeys/level_journey.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "storage/records/storage_m3_game.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Calendar = ActivityDailyChallengeNewManager;

constexpr auto kPlay = "DailyChallengeNewMain/Root/e_PlayButton";
constexpr auto kBuy = "DailyChallengeNewMain/Root/e_BuyButton";
constexpr auto kVideo = "DailyChallengeNewMain/Root/e_RvButton";
constexpr auto kClose = "DailyChallengeNewMain/Root/e_CloseButton";

class ChallengeNewJourney : public LevelJourney {
 protected:
  ChallengeNewJourney() = default;
  explicit ChallengeNewJourney(DriveOptions options) : LevelJourney(options), offline(options.offline) {}
  // With no network there is no server to answer for the ads.
  const bool offline = false;
  static constexpr int kToday = 11;
  // The day of this month.
  static int Day(int date) { return Calendar::TodayKey() / 100 * 100 + date; }

  // In the lobby, a player of 40 levels, with these days of this month won. The game's day is the eleventh.
  Calendar& Start(std::initializer_list<int> won = {}) {
    if (!offline) DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    if (Calendar::NowDate().Day() != kToday) throw DriveError("the game's day has moved");
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
    auto& record = Calendar::DailyChallengeNewStorange();
    for (const int date : won) record.FinishChallengeDate().Add(Day(date));
    // Today's popup has been shown.
    record.SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
    ActivityManager::AnnounceChange();
    // The other activities' popups of the day come and are answered now, so that the way back from a level has room
    // for the calendar.
    for (int round = 0; round < 3; ++round) {
      const RoutineHandle popups = StartGlobalRoutine(BackHomeControl::PopUIViewLogicNew(false));
      game.WaitUntil(
          "the popups",
          [&] {
            AnswerOpenWindows();
            return !popups;
          },
          60);
      PassPopups(game);
    }
    return Calendar::Instance();
  }

  // Closes what is open but the lobby and the calendar.
  void AnswerOpenWindows() {
    CloseWindowsBut(game, "DailyChallengeNewMain");
    for (const char* close : {"UITileFlowerDungeon/e_CloseButton", "UITileParisDungeon/e_CloseButton"}) {
      if (game.CanTap(close)) game.Tap(close);
    }
  }

  Ref<DailyChallengeNewMainController> OpenCalendar() {
    Tap("DailyChallengeNewInlet/Entry/Button");
    game.WaitFor(kClose);
    return Window();
  }
  static Ref<DailyChallengeNewMainController> Window() {
    return UIManager::Instance().GetOpenedWindowByPath<DailyChallengeNewMainController>(Calendar::MainUI);
  }
  void TapDay(int date) {
    for (const auto& item : Window()->Items()) {
      if (item->DateId() == Day(date)) return game.Tap(item->OwnNode().Child("e_Root"));
    }
    FAIL() << "no cell for day " << date;
  }
  void WaitForChallenge() {
    game.WaitUntil("the day's level", [] { return Level().IsLevelEnum(LevelEnum::ChallengeNew); });
    WaitForBoard(game);
  }
  // From the victory back to the lobby, where the calendar comes back.
  void WinAndReturn() {
    SolveLevel(game);
    // Other activities' windows on the way home are closed as a player would.
    game.WaitUntil(
        "the calendar again",
        [&] {
          for (const char* button :
               {"UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton", "UIGameVictory/ContinueButton"}) {
            if (game.CanTap(button)) game.Tap(button);
          }
          if (SceneFsm::Instance().IsInHome()) AnswerOpenWindows();
          return static_cast<bool>(Window());
        },
        60);
  }
};

TEST_F(ChallengeNewJourney, TodaysLevelPaysTenCoinsAndAHundredKeysAndTheCalendarComesBackWithTheDayDone) {
  Calendar& calendar = Start();
  OpenCalendar();
  EXPECT_EQ(calendar.CurSelectDate, Day(kToday)) << "today is chosen";
  const int coins = Owned(ResourceId::Coin), keys = Owned(ResourceId::Key);
  Tap(kPlay);
  WaitForChallenge();
  EXPECT_EQ(Level().CurrLevelID, 96000 + kToday);
  WinAndReturn();
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 10);
  EXPECT_EQ(Owned(ResourceId::Key), keys + 100);
  EXPECT_TRUE(calendar.IsPassChallengeLevel(Day(kToday)));
  // The earliest missed day of the month is chosen next.
  game.WaitFor(kBuy);
  EXPECT_EQ(calendar.CurSelectDate, Day(1));
}

TEST_F(ChallengeNewJourney, AMissedDayIsBoughtOnceForThirtyCoinsAndAnotherIsPlayedAfterAVideo) {
  Calendar& calendar = Start({1, 2, 3});
  OpenCalendar();
  TapDay(4);
  EXPECT_TRUE(game.Sees(kVideo));
  EXPECT_FALSE(game.Sees(kPlay));
  const int coins = Owned(ResourceId::Coin);
  // With no lives, the day is paid for and the lives are offered; the day then plays without a second payment.
  EnergyModel::Instance().SetEnergy(0);
  Tap(kBuy);
  game.WaitFor("UIBuyEnergy/BuyButton");
  EXPECT_EQ(Owned(ResourceId::Coin), coins - 30);
  EXPECT_TRUE(calendar.GetPassDayCoinBuy(Day(4)));
  PassOtherPopups({}, "DailyChallengeNewMain");
  EXPECT_TRUE(game.Sees(kPlay));
  EXPECT_FALSE(game.Sees(kBuy)) << "a second tap would have charged again";
  EnergyModel::Instance().SetEnergy(5);
  Tap(kPlay);
  WaitForChallenge();
  EXPECT_EQ(Owned(ResourceId::Coin), coins - 30);
  WinAndReturn();
  EXPECT_EQ(Owned(ResourceId::Coin), coins - 30 + 3) << "a missed day pays less";

  TapDay(6);
  Tap(kVideo);
  WaitForChallenge();
  EXPECT_EQ(calendar.CurSelectDate, Day(6));
  EXPECT_FALSE(calendar.GetPassDayCoinBuy(Day(6))) << "a video buys nothing";
}

class OfflineChallengeNewJourney : public ChallengeNewJourney {
 protected:
  OfflineChallengeNewJourney() : ChallengeNewJourney({.offline = true}) {}
};

// Offline no video can play: a missed day offers its coin button alone, in the middle where the play button stands.
TEST_F(OfflineChallengeNewJourney, AMissedDayOffersItsCoinButtonAloneInTheMiddle) {
  Start({1, 2, 3});
  OpenCalendar();
  TapDay(4);
  game.WaitFor(kBuy);
  EXPECT_FALSE(game.Sees(kVideo));
  const Rect buy = NodeSearch::ScreenArea(*game.Find(kBuy));
  const Rect frame = NodeSearch::ScreenArea(*game.Find("DailyChallengeNewMain/Root/Frame"));
  EXPECT_NEAR(buy.Center().x, frame.Center().x, 2);
  // Back on today's cell the play button stands there too.
  TapDay(kToday);
  game.WaitFor(kPlay);
  EXPECT_NEAR(NodeSearch::ScreenArea(*game.Find(kPlay)).Center().x, buy.Center().x, 2);
}

TEST_F(ChallengeNewJourney, TheFifthWonDayOfAMonthOpensItsFirstBox) {
  Calendar& calendar = Start({1, 2, 3, 5});
  OpenCalendar();
  Tap(kPlay);
  WaitForChallenge();
  WinAndReturn();
  game.WaitFor("DailyChallengeNewCollect/Root/e_CollectBtn");
  const int coins = Owned(ResourceId::Coin);
  Tap("DailyChallengeNewCollect/Root/e_CollectBtn");
  game.WaitForGone("DailyChallengeNewCollect");
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 50);
  const auto& boxes = Calendar::DailyChallengeNewStorange().ReceivedBoxNums();
  EXPECT_EQ(std::vector<int>(boxes.begin(), boxes.end()), std::vector<int>{Day(1)}) << "the month and box 1";
  EXPECT_EQ(calendar.MonthFinishDateCount(Day(0) / 100), 5);
  Tap(kClose);
  game.WaitForGone(Calendar::MainUI);
}

TEST_F(ChallengeNewJourney, TheDayTurnsAtMidnightUtc) {
  Calendar& calendar = Start();
  // To half a minute before midnight, UTC.
  const DateTime now = Calendar::NowDate();
  game.Skip((now.Date().AddDays(1) - now).TotalSeconds() - 30);
  OpenCalendar();
  EXPECT_EQ(calendar.CurSelectDate, Day(kToday));
  Tap(kClose);
  game.WaitForGone(Calendar::MainUI);
  game.Wait(40);
  EXPECT_EQ(Calendar::TodayKey(), Day(kToday + 1));
  OpenCalendar();
  EXPECT_EQ(calendar.CurSelectDate, Day(kToday + 1));
  EXPECT_TRUE(game.Sees(kPlay));
}

}  // namespace
}  // namespace velmora

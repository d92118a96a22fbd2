#include <gtest/gtest.h>

#include <string>

#include "drive/lobby.h"
#include "drive/tile_play.h"
#include "journeys/newcomer.h"
#include "journeys/sand_steps.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/streak_records.h"

// The first week's last days, on the data folder that its later levels left: the tile treasure of the sand, joined,
// dug with the shovels that wins bring, and its chests booked; the Paris dungeon to its first box, which the last
// level before it, won after the dungeon's end, pays in its reward time; then the golf duel, won and its prize
// collected; all in the same running total.
namespace velmora {
namespace {

constexpr auto kLaterLevels = "FirstWeekTiles.TheActivitiesOfLaterLevels";
constexpr auto kSandEntry = "UIPopupSandyTreasure";
constexpr auto kSandPlay = "SandyTreasurePop/Root/e_PlayBtn";
constexpr auto kSandMain = "SandyTreasureMain";
constexpr auto kDuelEntry = "GolfVSInlet";
constexpr int kSandLayers = 5;

SandTreasureActivity& Sand() { return SandTreasureActivity::Of(kTileSandTreasure); }
ActivityGolfVSManager& Duel() { return ActivityGolfVSManager::Instance(); }

class FirstWeekLate : public Newcomer {
 protected:
  // The treasure's entry leads to its invitation, whose Play joins, unless the way home has shown it already; its
  // window's guide is followed, and the window closed.
  void JoinTheSand() {
    TapSideEntry(Game(), kSandEntry);
    Game().WaitUntil("the treasure's window", [&] {
      return Game().CanTap(kSandPlay) || Game().Sees(std::string(kSandMain) + "/Root/e_SandyPar");
    });
    if (Game().CanTap(kSandPlay)) Game().Tap(kSandPlay);
    Game().WaitFor(std::string(kSandMain) + "/Root/e_SandyPar", Driver::kPatience);
    EXPECT_TRUE(Sand().StorageSandyTreasure().IsOpenActivityJoinUI());
    Game().Wait(0.5);
    while (Game().Sees(std::string(kSandMain) + "/e_GuidePar"))
      Game().Tap(std::string(kSandMain) + "/e_GuidePar/e_GuideBtn");
    CloseTheSand();
  }

  // The duel's start gives an hour of unlimited lives and finds a rival; its level, won at the first try, scores ten.
  void WinTheDuel() {
    TapSideEntry(Game(), kDuelEntry);
    Game().Tap("GolfVSMain/e_MVS/e_BuyButton", Driver::kPatience);
    // The rival is found within the search time.
    Game().WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 11);
    EXPECT_TRUE(Duel().GolfVSStorange().IsBattle());
    Game().Wait(1.5);
    Game().Tap("GolfVSMain/e_MSlider/e_BuyButton");
    Game().WaitFor("GolfVSTips/BG/e_Count", Driver::kPatience);
    WaitForBoard(Game());
    PlayLevel(Game());
    Game().Tap("UIGolfVSMatching/e_CloseButton", Driver::kPatience);
    EXPECT_EQ(Duel().GolfVSStorange().PlayerBallCount(), 10) << "a first try";
    GoHomeAfterVictory(Game(), [&] { BookWinnings(_level); });
    ++_level;
    PassPopups(Game());
    PlacePieces(Game());
  }

  // Once the battle's hour is over the rival has had its shot, and the duel's window pays the prize, unless the way
  // home has already.
  void CollectTheDuelsPrize() {
    Game().Skip(61 * 60);
    Game().WaitUntil("the duel's end", [&] { return Duel().GolfVSStorange().IsCanReceiveAward(); });
    EXPECT_LE(Duel().GolfVSStorange().RobotBallCount(), Duel().GolfVSStorange().PlayerBallCount());
    const auto prize = Duel().GetCurReward();
    ASSERT_TRUE(prize);
    PassPopups(Game());
    if (Duel().GolfVSStorange().IsCanReceiveAward()) {
      TapSideEntry(Game(), kDuelEntry);
      Game().Tap("GolfVSMain/e_MSlider/e_BuyButton", Driver::kPatience);
      Game().Tap("GolfVSCollect/e_CollectBtn/e_Btn", Driver::kPatience);
      Game().WaitForGone("GolfVSCollect");
      Game().Wait(3);
    }
    EXPECT_FALSE(Duel().GolfVSStorange().IsCanReceiveAward());
    _ledger.Book(*prize, Duel().ActivityId + "'s prize");
    Shot("duel-won");
    PassPopups(Game());
  }

  void CloseTheSand() {
    Game().Tap(std::string(kSandMain) + "/Root/e_CloseButton");
    Game().WaitForGone(kSandMain);
  }
};

TEST_P(FirstWeekLate, TheSandTreasureAndTheGolfDuelOfTheNextWeek) {
  ASSERT_TRUE(GoOnFrom(kLaterLevels)) << "this goes on from " << kLaterLevels << ", which ctest runs first";

  // Offline there is no list: the treasure's entry never shows, and a level is only played.
  if (GetParam().offline) {
    Start("last", [&] {
      Relaunch();
      EXPECT_FALSE(Game().Sees(kSandEntry));
      PlayLevelsUpTo(_level);
      EXPECT_FALSE(Game().Sees(kSandEntry));
      CheckTheWeek("offline, at the end");
      Quit();
    });
    if (!HasFailure()) KeepForALaterStage();
    return;
  }

  // The treasure opens a day into the next week.
  if (!Start("to the treasure", [&] {
        Relaunch();
        EXPECT_FALSE(Sand().Rules().IsOpen()) << "the treasure opens a day into the week";
        SkipToHour(25);
        Quit();
      }))
    return;

  if (!Start("sand treasure", [&] {
        Relaunch();
        const bool listed = Game().StepUntil([] { return Sand().Rules().IsOpen(); }, 3 * Driver::kPatience);
        ASSERT_TRUE(listed) << "the treasure is listed a day into the week";
        JoinTheSand();
        StorageSandyTreasureActivity& record = Sand().StorageSandyTreasure();
        // Wins bring the shovels for the first layer.
        for (int wins = 0; record.ShovelNum() < ShovelsForTheLayer(Sand(), record.CurProgerss()); ++wins) {
          ASSERT_LT(wins, 8) << "wins for the treasure's first layer";
          PlayLevelsUpTo(_level);
        }
        PassPopups(Game());
        TapSideEntry(Game(), kSandEntry);
        Game().WaitFor(std::string(kSandMain) + "/Root/e_SandyPar", Driver::kPatience);
        Game().Wait(0.5);
        const int dug = DigTheSandLayersInHand(Game(), Sand(), kSandLayers, [&](int layer) {
          _ledger.Book(Sand().Rules().GetResDataByIndex(layer), fmt::format("the tile treasure's chest {}", layer + 1));
        });
        EXPECT_GT(dug, 0) << record.ShovelNum() << " shovels";
        Shot("sand-dug");
        CloseTheSand();
        CheckTheWeek("after the tile treasure");
        // The Paris dungeon's run, whose first level was won last week, ends two days into this one.
        WinTheDungeonsLevelsBeforeItsBox(Dungeon::Paris);
        CheckTheWeek("after the Paris dungeon's levels");
        Game().Skip(static_cast<double>(ActivityDungeonManager::Paris().GetActivityLeftTime()) / 1000 - Hours(1));
        Quit();
      }))
    return;

  if (!Start("the Paris dungeon's end", [&] {
        Relaunch();
        WinTheLevelBeforeTheBoxAcrossTheEnd(Dungeon::Paris);
        CheckTheWeek("after the Paris dungeon's box");
        // The duel runs four days into the week.
        SkipToHour(97);
        Quit();
      }))
    return;

  if (!Start("last", [&] {
        Relaunch();
        const bool listed = UntilListed([] { return Duel().IsActive(); });
        ASSERT_TRUE(listed) << "the duel is listed four days into the week";
        WinTheDuel();
        CollectTheDuelsPrize();
        CheckTheWeek("after the golf duel");
        Quit();
      }))
    return;
  KeepForALaterStage();
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekLate, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

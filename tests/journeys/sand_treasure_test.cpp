/*
 * Plays the sand treasure as a player would, from the lobby entrance through digging, chests and
 * the reward time to the next run. The tests set up their state by writing straight to the stored
 * record, then act through taps and compare what the windows show with that record. The record is
 * therefore written before the window under test is opened. Most of this happens in one running
 * game whose clock is skipped forward, while the kill test spreads over several processes that
 * share nothing but the data folder.
 */
#include <csignal>

#include "drive/lobby.h"
#include "drive/streaks.h"
#include "journeys/level_journey.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/sandytreasure/sand_windows.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/streak_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kInlet = "UIPopupSandyTreasure";
constexpr auto kMain = "SandyTreasureMain";
constexpr auto kPop = "SandyTreasurePop";
constexpr double kDay = 24 * 3600;

SandTreasureActivity& Treasure() { return SandTreasureActivity::Of(kTileSandTreasure); }
StorageSandyTreasureActivity& Record() { return Treasure().StorageSandyTreasure(); }

class SandJourney : public LevelJourney {
 protected:
  // In the lobby with the treasure listed by the server, for a player of `played` levels.
  void EnterTreasure(bool joined, int played = kSandPlayedLevels) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    OpenSandTreasure(game, joined, played);
    for (ActivityThreeGiftPackManager* packs :
         {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
      packs->StorageThreeGiftPack().SetIsBuy(true);
    }
    PassOtherPopups();
  }
  // Works only for a player who has joined: before that, the same entrance leads to the invitation
  // and the wait for the main window would not be met.
  void OpenByTheEntrance() {
    TapSideEntry(game, kInlet);
    game.WaitFor(std::string(kMain) + "/Root/e_SandyPar");
    game.Wait(0.5);
  }
  void QuitALevel() {
    EnterLevel(game, kPlainLevel);
    Tap("StopButton");
    Tap("ButtonHome");
    Tap("UIGameFailed/ExitButton");
    WaitForHome();
  }
  // The way home brings only so many windows: the treasure's may wait for a later one.
  void HomeUntil(std::string_view window) {
    // A window already on show costs no level, and after four quits the loop gives up without
    // failing. A caller that depends on the window has to assert it or tap in it afterwards.
    for (int tries = 0; tries < 4 && !game.Sees(window); ++tries) {
      QuitALevel();
      game.Wait(3);
      PassOtherPopups({}, window);
    }
    game.Wait(0.5);
  }
  void WinALevel() {
    EnterLevel(game, kPlainLevel);
    SolveLevel(game);
    Tap("UIGameVictory/ContinueButton");
    WaitForHome();
  }
  // The board on show, and a cell of it.
  std::string Board() const {
    const auto main = UIManager::Instance().GetOpenedWindowByPath(kTileSandTreasure.layouts.main);
    // The second board counts as the current one only when it rests at x 0 and the first has moved
    // away. With both at 0, or with the window closed, the first board is named.
    const bool second = main && main->Find("Root/e_Play/e_SandyPar/p_SandyTreasure2")->LocalPosition().x == 0 &&
                        main->Find("Root/e_Play/e_SandyPar/p_SandyTreasure1")->LocalPosition().x != 0;
    return std::string(kMain) + (second ? "/p_SandyTreasure2" : "/p_SandyTreasure1");
  }
  // The board is looked up again for each tap, so a cell number refers to whichever board is in
  // place at that moment.
  void DigCell(int cell) {
    Tap(Board() + "/Cell" + std::to_string(cell) + "/e_Btn");
    game.Wait(0.1);
  }
  // Digs every cell of the layer's items, each item's flight awaited; the last waits for the next board.
  void DigTheLayer() {
    // Read before the first tap, because digging out the last item moves the progress on. Starting
    // at layer 0, the wait below is for 1.
    const int layer = Record().CurProgerss();
    const auto items = Treasure().Rules().GetItemDatasByProgress(layer);
    for (const SandItem& item : *items) {
      // Loops over a copy of the cell list, so the taps may change the item's own list without
      // upsetting the iteration.
      for (const int cell : std::vector(item.sandIds)) DigCell(cell);
      game.Wait(SandTreasureMain::unlockItemFlyTime + 0.8);
      EXPECT_TRUE(item.isComplete) << item.resId;
    }
    game.WaitUntil("the layer passed", [&] { return Record().CurProgerss() == layer + 1; });
    // The record moves on before the next board has settled, so returning at once could let
    // Board() still name the old one.
    game.Wait(SandTreasureMain::unlockProgressAniTime + 1.2);
  }
  // Waits for a tip to be visible, then reads its text once. The whole localized text must match,
  // so a different refusal fails the check.
  bool TipShows(std::string_view key) {
    game.WaitUntil("the tip", [&] { return game.Sees(std::string(kMain) + "/e_TipsPar/e_TipInfo"); });
    return game.TextOf(std::string(kMain) + "/e_TipsPar/e_TipInfo") == Localized(key);
  }
  void Close() {
    Tap(std::string(kMain) + "/Root/e_CloseButton");
    game.WaitForGone(kMain);
  }
  static int Coins() { return Owned(ResourceId::Coin); }
};

TEST_F(SandJourney, BeforeItsLevelTheEntranceTellsWhenItOpensAndItsPlayStartsALevel) {
  EnterTreasure(false, 6);
  EXPECT_FALSE(game.TextOf(std::string(kInlet) + "/TimeGroup/e_TextTime").empty());
  TapSideEntry(game, kInlet);
  game.WaitFor(std::string(kPop) + "/Root/e_InfoText");
  EXPECT_EQ(game.TextOf(std::string(kPop) + "/Root/e_InfoText"), Localized("UI_SandyTreasure_pre_info", "11"));
  EXPECT_EQ(game.TextOf(std::string(kPop) + "/Root/e_PlayBtn/e_Text"), Localized("UI_AirshipRace_pre_button"));
  Tap(std::string(kPop) + "/Root/e_PlayBtn");
  // The announcement's play button leads to a level's board, not to the treasure.
  WaitForBoard(game);
  EXPECT_FALSE(Record().IsOpenActivityJoinUI()) << "the announcement joins nobody";
}

// The invitation leads to the treasure as a popup wherever it was opened from, the entrance too.
TEST_F(SandJourney, TheEntrancesInvitationLeadsToTheTreasureAsAPopup) {
  EnterTreasure(false);
  // The popup queue has to be empty at the start, or the two later checks would say nothing about
  // the treasure's own windows.
  ASSERT_TRUE(UIManager::Instance().PopViewEmpty());
  TapSideEntry(game, kInlet);
  game.WaitFor(std::string(kPop) + "/Root/e_PlayBtn");
  EXPECT_TRUE(UIManager::Instance().PopViewEmpty()) << "the entrance's invitation is no popup";
  Tap(std::string(kPop) + "/Root/e_PlayBtn");
  game.WaitFor(std::string(kMain) + "/Root/e_SandyPar");
  EXPECT_FALSE(UIManager::Instance().PopViewEmpty());
}

// Left open while the treasure ends, its invitation offers no play; it and the treasure's window leave
// once the next run starts.
TEST_F(SandJourney, ItsWindowsLeftOpenPastItsEndOfferNoPlayAndLeaveAtTheNextRun) {
  const std::string play = std::string(kPop) + "/Root/e_PlayBtn";
  EnterTreasure(false);
  TapSideEntry(game, kInlet);
  game.WaitFor(play);
  // The time left is in milliseconds and Skip takes seconds: 90,000 ms left gives a skip of 95
  // seconds, five past the end.
  game.Skip(static_cast<double>(Treasure().GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_FALSE(game.CanTap(play));

  // Moves on a day at a time, for at most 14 days, asking the server for its activities after each
  // skip. If a run is already on, no day is skipped. The ASSERT inside returns from this lambda
  // alone, not from the test.
  const auto nextRun = [&] {
    for (int days = 0; days < 14 && Treasure().GetActivityLeftTime() <= 0; ++days) {
      game.Skip(kDay);
      ActivityManager::Instance().RequestActivityInfosFromServer();
      game.Wait(2);
    }
    ASSERT_GT(Treasure().GetActivityLeftTime(), 0) << "a next run";
    game.Wait(2);
  };
  nextRun();
  EXPECT_FALSE(game.Sees(kPop));

  // The treasure's own window, left open as the clock leaps into a later run.
  PassOtherPopups();
  // Joined, guided and already shown today: with these three set, the entrance opens the treasure
  // itself, with neither the invitation nor the guide in front. The change is announced after they
  // are written.
  Record().SetIsOpenActivityJoinUI(true);
  Record().SetGuideIsComplete(true);
  Record().SetUiPopTime(APIManager::Instance().GetServerTime());
  ActivityManager::AnnounceChange();
  game.Wait(1.5);
  OpenByTheEntrance();
  game.Skip(static_cast<double>(Treasure().GetActivityLeftTime()) / 1000 + 5);
  nextRun();
  EXPECT_FALSE(game.Sees(kMain));
}

TEST_F(SandJourney, TheWayHomeInvitesOnceAndThenShowsTheTreasureOnceADayWithItsGuideTheFirstTime) {
  EnterTreasure(false);
  HomeUntil(kPop);
  Tap(std::string(kPop) + "/Root/e_CloseBtn");
  game.WaitForGone(kPop);
  EXPECT_TRUE(Record().IsOpenActivityJoinUI()) << "the invitation joins, even closed";

  HomeUntil(kMain);
  const std::string guide = std::string(kMain) + "/e_GuidePar";
  // The same button carries the guide through its three steps, so each step must be seen before
  // the next tap, or a tap could land on the step before.
  for (int step = 1; step <= 3; ++step) {
    game.WaitFor(guide + "/e_Guide" + std::to_string(step));
    Tap(guide + "/e_GuideBtn");
  }
  game.WaitForGone(guide);
  EXPECT_TRUE(Record().GuideIsComplete());
  Close();

  // Still the same day, so this way home must not bring the treasure again. One quit is enough
  // here, as HomeUntil would keep looking for the window.
  QuitALevel();
  PassOtherPopups();
  EXPECT_FALSE(game.Sees(kMain)) << "once a day";
  game.Skip(kDay);
  HomeUntil(kMain);
  ASSERT_TRUE(game.Sees(kMain)) << "the next day";
  EXPECT_FALSE(game.Sees(guide)) << "the guide only once";
}

TEST_F(SandJourney, WinsBringShovelsAndTheFirstBoardsItemsFlyToTheBoxAndItsChestPaysOnce) {
  EnterTreasure(true);
  // Marks today's popup as shown, so that the treasure does not open by itself on the way home
  // from the win.
  Record().SetUiPopTime(APIManager::Instance().GetServerTime());
  WinALevel();
  // The number won is taken from the record instead of being fixed here, so the entrance's label
  // is checked against whatever the win gave.
  const int won = Record().ShovelNum();
  EXPECT_GT(won, 0);
  game.WaitUntil("the entrance's shovels", [&] { return game.Sees(std::string(kInlet) + "/IconBG/e_Text"); });
  EXPECT_EQ(game.TextOf(std::string(kInlet) + "/IconBG/e_Text"), std::to_string(won));
  PassOtherPopups();

  Treasure().SetSandyTreasureShovelNum(40);
  OpenByTheEntrance();
  DigCell(0);
  DigTheLayer();
  EXPECT_LT(Record().ShovelNum(), 40);
  EXPECT_EQ(Board(), std::string(kMain) + "/p_SandyTreasure2") << "the 5 × 5 board slid in";
  EXPECT_TRUE(game.Sees(Board() + "/Cell24")) << "25 cells";

  const int coins = Coins();
  const ResList rewards = Treasure().Rules().GetResDataByIndex(0);
  int paid = 0;
  // Counts coins alone: a chest of 50 coins and 2 of something else gives 50, and one without
  // coins gives 0, in which case the balance must stay as it was.
  for (const ResData& reward : rewards) paid += reward.id == ResourceId::Coin ? reward.count : 0;
  const std::string chest = std::string(kMain) + "/p_SandyTreasureChestItem1/e_Btn";
  Tap(chest);
  game.Wait(0.4);
  EXPECT_TRUE(game.Sees(std::string(kMain) + "/p_SandyTreasureChestItem1/p_SandyTreasureChestAniItem")) << "its pop";
  EXPECT_EQ(Coins(), coins + paid);
  game.Wait(1.5);
  // The second tap comes after the pop has had time to end. It must bring up the form and leave
  // the balance where the first tap put it.
  Tap(chest);
  game.Wait(0.3);
  EXPECT_TRUE(game.Sees(std::string(kMain) + "/p_SandyTreasureForm")) << "a claimed chest shows what it held";
  EXPECT_EQ(Coins(), coins + paid) << "once";
  Close();
  PassOtherPopups();
}

TEST_F(SandJourney, TheLastLayerBringsTheBannerAndTheRewardTimeRefusesDiggingButPays) {
  EnterTreasure(true);
  Record().SetUiPopTime(APIManager::Instance().GetServerTime());
  // Layers count from 0, so 4 is the fifth. The progress is written before InitModel runs and
  // before the window opens, so both start from this layer.
  Record().SetCurProgerss(4);
  Treasure().Rules().InitModel();
  Treasure().SetSandyTreasureShovelNum(64);
  OpenByTheEntrance();
  DigTheLayer();
  EXPECT_TRUE(game.Sees(std::string(kMain) + "/e_Complete/Banner"));
  EXPECT_FALSE(game.Sees(std::string(kMain) + "/e_CountBG"));
  Close();

  // Back on layer 4, with no shovel left.
  Record().SetCurProgerss(4);
  // Digging the last layer moved the progress to 5, so the layer and its model are set up again
  // before the window is reopened.
  Treasure().Rules().InitModel();
  Treasure().SetSandyTreasureShovelNum(0);
  OpenByTheEntrance();
  DigCell(0);
  EXPECT_TRUE(TipShows("UI_SandyTreasure_noenough_info"));
  Close();

  game.Skip(static_cast<double>(Treasure().GetActivityLeftTime()) / 1000 + 60);
  ASSERT_TRUE(Treasure().IsActivityInReward());
  ActivityManager::AnnounceChange();
  game.Wait(1.5);
  Treasure().SetSandyTreasureShovelNum(0);
  // Five shovels are in hand, so the refusal below comes from the run being over and not from a
  // lack of shovels. The count must still be 5 after the tap.
  Record().SetShovelNum(5);
  OpenByTheEntrance();
  DigCell(1);
  EXPECT_TRUE(TipShows("UI_SandyTreasure_end_info"));
  EXPECT_EQ(Record().ShovelNum(), 5);
  const int coins = Coins();
  // Chest names count from 1 and layers from 0, so this is the chest of layer 3, which progress 4
  // has passed and which this test has not opened yet.
  Tap(std::string(kMain) + "/p_SandyTreasureChestItem4/e_Btn");
  game.Wait(0.5);
  EXPECT_GT(Coins(), coins) << "a waiting chest still pays";
  Close();
}

// Runs in processes of their own, each killed with no chance to save, on one data folder.
class SandKill : public OwnDataTest {
 protected:
  // ASSERT_EXIT runs the lambda in a child process, so the Driver and everything in memory end
  // with it, and the next process sees only what reached the data folder. SIGKILL cannot be
  // caught, so no destructor or exit handler gets to save. A child that ends in another way fails
  // the test.
  static void PlayAndKill(const std::function<void(Driver&)>& play) {
    const auto run = [&] {
      Driver game;
      OpenTheTreasure(game);
      play(game);
      raise(SIGKILL);
    };
    ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
  }
  // From the start, through the lobby and its entrance, to the treasure, its popup of the day already shown.
  static void OpenTheTreasure(Driver& game) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    OpenSandTreasure(game);
    Record().SetUiPopTime(APIManager::Instance().GetServerTime());
    PassPopups(game);
    TapSideEntry(game, kInlet);
    game.WaitFor(std::string(kMain) + "/Root/e_Play/e_SandyPar");
    game.Wait(0.5);
  }
  // The caller names the board, as each process here digs on the first board of a freshly opened
  // window, even when the layer is not the first.
  static void Dig(Driver& game, const std::string& board, int cell) {
    game.Tap(std::string(kMain) + "/" + board + "/Cell" + std::to_string(cell) + "/e_Btn", Driver::kPatience);
    game.Wait(0.1);
  }
};

// Two processes dig and die, then the test's own process starts the game a third time and looks at
// what they left behind.
TEST_F(SandKill, ALayerWhoseLastItemFliesAsTheGameDiesIsPassedAtTheNextStartWhichShowsWhatWasDug) {
  PlayAndKill([](Driver& game) {
    Treasure().SetSandyTreasureShovelNum(30);
    for (const SandItem& item : *Treasure().Rules().GetItemDatasByProgress(0)) {
      for (const int cell : std::vector(item.sandIds)) Dig(game, "p_SandyTreasure1", cell);
    }
    // The last item is found; the game dies before its flight has ended, once the dig has been saved.
    game.WaitForTheSave();
  });
  // Reading layer 1's items relies on this start having passed layer 0, whose last item was still
  // in flight at the kill.
  PlayAndKill([](Driver& game) {
    Treasure().SetSandyTreasureShovelNum(30);
    // The first item of the next layer, and a cell over nothing, then time for the digs to end and to be saved.
    for (const int cell : std::vector(Treasure().Rules().GetItemDatasByProgress(1)->front().sandIds))
      Dig(game, "p_SandyTreasure1", cell);
    Dig(game, "p_SandyTreasure1", 24);
    game.Wait(2);
    game.WaitForTheSave();
  });
  // Created only now, after both children have ended, so that it loads the data they saved.
  Driver game;
  OpenTheTreasure(game);
  // Still 1, because only the first item of layer 1 has been dug out.
  ASSERT_EQ(Record().CurProgerss(), 1);
  const std::string board = std::string(kMain) + "/p_SandyTreasure1";
  EXPECT_FALSE(game.Sees(board + "/Cell24/e_Icon")) << "a dug cell has no sand";
  // The neighbouring cell was never dug, which shows that the missing sand on cell 24 comes from
  // the saved dig and not from a board without icons.
  EXPECT_TRUE(game.Sees(board + "/Cell23/e_Icon"));
  const auto first = game.Find(std::string(kMain) + "/p_SandyTreasureBox1/e_TargetItemPar");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->ChildAt(0)->Child("e_Icon")->ActiveSelf()) << "the found item in the box";
  // The second item was not dug out, so its icon must stay off: the box shows what was found, not
  // the whole layer.
  EXPECT_FALSE(first->ChildAt(1)->Child("e_Icon")->ActiveSelf());
}

}  // namespace
}  // namespace velmora

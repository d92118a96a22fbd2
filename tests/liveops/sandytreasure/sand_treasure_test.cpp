/*
 * Tests the sand treasure in a running game, from config sheets written as JSON to the windows a
 * player taps. Counted wins add shovels to the saved record, digging spends them and marks cells,
 * finding a layer's last item lets it pass, and a passed layer's chest can pay out. The rules work
 * on that record, so tests set its fields directly to reach a state and call InitModel to act out
 * a restart. Sheets of a test's own go in before List, which sets the activity up.
 */
#include <set>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "drive/streaks.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/lesson_pointing.h"
#include "support/open_windows.h"
#include "ui/audio/audio_engine.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// One layer of each side, with a pool whose items cover known cells: pool 1 buries "a" under cells 1 and 2 and "b"
// under cell 6 of the 4 × 4 board.
std::string Sheets(const std::string& layers, const std::string& pools, const std::string& shovels = R"([
    {"Id": 1, "ShovelNums": [1, 2]}, {"Id": 1, "ShovelNums": [5]}])") {
  // A colon separates layers in LayerDatas: "1:1" makes two layers that both draw pool 1. Two
  // shapes here matter to the tests: shovel id 1 has two rows, and reward 8 names two ids but one
  // amount.
  return R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
    "activityconfig": [{"Id": 1, "OpenType": [1], "OpenTypeParam": [5], "OpenTypePreview": [10],
      "LayerDatas": ")" +
         layers + R"(", "BoxArtId": "wood,shell", "ChestArtId": [1, 2], "RewardIds": [1], "ShovelIds": [1]}],
    "sandypool": )" +
         pools + R"(, "shoveldata": )" + shovels + R"(,
    "rewardstreasure": [{"Id": 7, "RewardGroupId": 1, "RewardIds": [101], "Nums": [40]},
      {"Id": 8, "RewardGroupId": 1, "RewardIds": [101, 1], "Nums": [60]}]})";
}

// Builds one pool row. In the cell and position texts a colon separates items and a comma the
// values of one item; resource ids and angles use commas alone. Cells count from 1 here but from 0
// in the rules, so "1,2:6" becomes cells 0 and 1 for the first item and 5 for the second. The item
// count is passed separately, so a test can make it disagree with the lists.
std::string Pool(int id, int items, const std::string& cells, const std::string& ids = "a,b",
                 const std::string& angles = "0,0") {
  return R"({"Id": )" + std::to_string(id) + R"(, "PlaidData": 4, "ItemData": )" + std::to_string(items) +
         R"(, "ItemResourceId": ")" + ids + R"(", "ItemResourcePosId": "-240,240:-80,80", "ItemResourceZoom": "1,1",
         "ItemResourceAngle": ")" +
         angles + R"(", "ItemPosId": ")" + cells + R"(", "ItemTargetPosId": "-100,0:100,0",
         "ItemTargetZoom": "0.6,0.6", "ItemTargetAngle": "0,0"})";
}

const std::string kTwoItems = "[" + Pool(1, 2, "1,2:6") + "]";

// The tile mode's treasure, listed by the server and open for a player of 10 played levels.
class SandTreasureTest : public EngineTest {
 protected:
  SandTreasureTest() {
    game.EnterLobby();
    SetPlayed(10);
    // A win in a challenge earns no shovels, so the fixture sets the kind of level that does.
    LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
  }

  static void SetPlayed(int played) { StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played); }
  void UseSheets(const std::string& json) {
    SandyTreasureConfigManager::Instance().InitConfig(MetaData{47, 47, 100}, json);
    // Stops a test whose sheets were not taken, which would otherwise go on with other rows than
    // its own.
    ASSERT_TRUE(SandyTreasureConfigManager::Instance().IsRemote());
  }
  // A run of its own, set up anew; `hoursLeft` 0 puts it in its reward time.
  void List(const std::string& id = "sand_1", int hoursLeft = 1) {
    // Cleared so that the set-up runs again even for an id listed before. Listing the same id
    // keeps the record, its shovels and paid chests included; a new id starts afresh.
    treasure.IsInited = false;
    ListSandRun(game, treasure, id, hoursLeft);
  }
  // Sends just the two events of a won level, entering first; no level is played.
  void PlayAndWin() {
    auto& levels = Game::EventManager::Instance().M3GameDispatcher();
    levels.DispatchEvent(Game::M3GameEvent::M3_LEVEL_ENTER);
    levels.DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY);
  }
  StorageSandyTreasureActivity& Record() { return treasure.StorageSandyTreasure(); }
  SandTreasureRules& Rules() { return treasure.Rules(); }
  // Digs as a tap on a cell does, with a shovel.
  std::optional<SandItem*> Dig(int cell) {
    Record().SetShovelNum(Record().ShovelNum() - 1);
    Rules().FinishSand(cell);
    return Rules().CheckSandIndex(cell);
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
  SandTreasureActivity& treasure = SandTreasureActivity::Of(kTileSandTreasure);
};

TEST_F(SandTreasureTest, TheShippedTreasureDrawsOnePoolForEachLayerOnceAndKeepsItOnARestart) {
  List();
  ASSERT_TRUE(Rules().IsOpen());
  // The pools each shipped layer may draw, in layer order. Some layers offer two, so the test
  // checks that the drawn pool is one of them and not which.
  const std::vector<std::set<int>> choices = {{1, 2}, {3, 4}, {5}, {6, 7}, {8, 9}};
  ASSERT_EQ(Record().PoolIds().Count(), 5);
  std::vector<int> drawn;
  for (int layer = 0; layer < 5; ++layer) {
    drawn.push_back(Record().PoolIds()[layer]);
    EXPECT_TRUE(choices[layer].contains(drawn.back())) << layer;
    EXPECT_FALSE(Rules().GetItemDatasByProgress(layer)->empty()) << layer;
  }
  // A second InitModel must find the pools in the record and draw none anew.
  Rules().InitModel();
  for (int layer = 0; layer < 5; ++layer) EXPECT_EQ(Record().PoolIds()[layer], drawn[layer]);
  EXPECT_EQ(Rules().GetOpenLevel(), "11");
  EXPECT_EQ(Rules().GetBoxResIdByProgress(4), "jade");
  // Layers count from 0, so 5 lies just past the last of the five and gives an empty name.
  EXPECT_EQ(Rules().GetBoxResIdByProgress(5), "");
}

// A later run draws the other reward group and shovel sequence that the set-up offers.
TEST_F(SandTreasureTest, ASecondRunDrawsTheOtherGroupAndShovels) {
  List("sand_1");
  // Read before the second listing, which overwrites both in the record.
  const int group = Rules().GetRewardGroupID(), shovel = Rules().GetShovelID();
  List("sand_2");
  EXPECT_NE(Rules().GetRewardGroupID(), group);
  EXPECT_NE(Rules().GetShovelID(), shovel);
  EXPECT_EQ(Record().CurProgerss(), 0) << "a new run starts afresh";
}

TEST_F(SandTreasureTest, CountedWinsWalkTheShovelSequenceAndOtherLevelsEarnNothing) {
  UseSheets(Sheets("1", kTwoItems));
  List();
  std::vector<int> earned;
  // Rows {1, 2} and {5} share id 1 and join into 1, 2, 5; a fourth win is needed to see the
  // sequence begin again.
  for (int win = 0; win < 4; ++win) {
    const int before = Record().ShovelNum();
    PlayAndWin();
    earned.push_back(Record().ShovelNum() - before);
  }
  EXPECT_EQ(earned, (std::vector<int>{1, 2, 5, 1})) << "rows of one id follow one another, and start again";
  // A counted win sets the same flag that showing the join pop-up sets.
  EXPECT_TRUE(Record().IsOpenActivityJoinUI());
  EXPECT_TRUE(treasure.isPlayHomeBtnAni);
  // The home shows the shovels of a single win, 1, not the 9 earned in total.
  EXPECT_EQ(treasure.homeShowShovelNum, 1);

  const int held = Record().ShovelNum();
  LevelDataModel::Instance().levelEnum = LevelEnum::Challenge;
  PlayAndWin();
  // Back to a level that earns, so in the last check it is the reward time alone that holds the
  // count still.
  LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
  EXPECT_EQ(Record().ShovelNum(), held) << "a challenge";
  List("sand_1", 0);
  PlayAndWin();
  EXPECT_EQ(Record().ShovelNum(), held) << "the reward time";
}

TEST_F(SandTreasureTest, DiggingAnItemsCellsFindsItAndTheLastItemPassesTheLayer) {
  UseSheets(Sheets("1:1", kTwoItems));
  List();
  // One shovel for each of the four calls to Dig below.
  Record().SetShovelNum(4);
  // Dig counts cells from 0: item a lies under 0 and 1, item b under 5.
  EXPECT_FALSE(Dig(0).has_value()) << "one of a's two cells";
  EXPECT_FALSE(Dig(15).has_value()) << "a cell over nothing";
  const std::optional<SandItem*> a = Dig(1);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ((*a)->resId, "a");
  EXPECT_TRUE((*a)->isComplete);
  // Marks the cell again without spending a shovel. The three marked cells stay 0, 15 and 1.
  Rules().FinishSand(1);
  EXPECT_EQ(Record().FinishSandIndex().Count(), 3) << "a cell dug twice counts once";
  EXPECT_EQ(Record().FinishItemIndex().Count(), 1);

  // The game stops as the layer's last item flies: the next start passes the layer.
  ASSERT_TRUE(Dig(5).has_value());
  // Finding the last item does not move the progress by itself; InitModel does, once it sees the
  // layer complete.
  EXPECT_EQ(Record().CurProgerss(), 0);
  Rules().InitModel();
  EXPECT_EQ(Record().CurProgerss(), 1);
  // Dug cells and found items belong to one layer. Carried over, they would count as already dug
  // in the next layer, which buries its items under the same cells.
  EXPECT_EQ(Record().FinishSandIndex().Count(), 0);
  EXPECT_EQ(Record().FinishItemIndex().Count(), 0);
  EXPECT_TRUE(Rules().IsHaveReward());
}

TEST_F(SandTreasureTest, ARestartKeepsTheDugCellsOffTheItemsOfTheLayerBeingDug) {
  UseSheets(Sheets("1:1", kTwoItems));
  List();
  Record().SetShovelNum(1);
  Dig(0);
  Rules().InitModel();
  const auto items = Rules().GetItemDatasByProgress(0);
  ASSERT_EQ(items->size(), 2u);
  // Cell 0 is dug, so item a has just cell 1 left to uncover. Both layers draw pool 1, which shows
  // that the dug cell is taken off the current layer alone.
  EXPECT_EQ((*items)[0].sandIds, std::vector<int>{1});
  EXPECT_EQ((*Rules().GetItemDatasByProgress(1))[0].sandIds, (std::vector<int>{0, 1})) << "the next layer keeps all";
}

TEST_F(SandTreasureTest, AChestPaysOnceItsLayerIsPassedAndTheEntranceStaysInTheRewardTimeWhileOneWaits) {
  UseSheets(Sheets("1:1", kTwoItems));
  List();
  // Progress counts the passed layers, so 1 makes chest 0 ready without any digging.
  Record().SetCurProgerss(1);
  EXPECT_TRUE(Rules().IsHaveReward());
  const int coins = Coins();
  // The index counts from 0 within the drawn reward group; its first row pays 40 coins.
  treasure.ReceiveChestReward(0, Rules().GetResDataByIndex(0));
  EXPECT_EQ(Coins(), coins + 40);
  EXPECT_FALSE(Rules().IsHaveReward());
  // Row 8 names the ids 101 and 1 but just the amount 60, so one pair remains.
  EXPECT_EQ(Rules().GetResDataByIndex(1).size(), 1u) << "a reward without its amount is left out";
  // The group has two rows; an index past them gives the id 0.
  EXPECT_EQ(Rules().GetRewardIdByIndex(4), 0);

  // The same run again, now in its reward time. Chest 0 is still recorded as paid, so the entrance
  // has nothing to show until the progress reaches 2.
  List("sand_1", 0);
  EXPECT_FALSE(Rules().IsShowEntrance()) << "nothing waits";
  Record().SetCurProgerss(2);
  EXPECT_TRUE(Rules().IsShowEntrance()) << "chest 1 waits";
}

// Server rows that describe fewer items than they count, or fewer layers than the one being dug.
TEST_F(SandTreasureTest, ShortListsBuildWhatTheyDescribeAndReadNothingPastTheirEnd) {
  // The pool counts three items and names three pictures, but its cells and positions describe
  // two, so two are built.
  UseSheets(Sheets("1", "[" + Pool(1, 3, "1,2:6", "a,b,c", "0,zero") + "]"));
  List();
  const auto items = Rules().GetItemDatasByProgress(0);
  ASSERT_EQ(items->size(), 2u) << "the third item has no cells nor picture";
  EXPECT_EQ((*items)[1].sourceShowAngle, 0) << "an angle that is no number";

  // The sheet has one layer, so progress 3 lies past its end: no pool and no items.
  Record().SetCurProgerss(3);
  EXPECT_FALSE(Rules().CurrentPoolId().has_value());
  // Nothing about the click is compared; it has to return without a current pool.
  treasure.BITileSandytreasureClick();
  EXPECT_TRUE(Rules().GetItemDatasByProgress(3)->empty());
  // A text without a pair of numbers gives the zero vector.
  EXPECT_EQ(SandTreasureRules::FormatStringToVector2("12"), Vec2(0));
  EXPECT_EQ(SandTreasureRules::FormatStringToVector2("12,-3.5"), Vec2(12, -3.5f));
}

TEST_F(SandTreasureTest, OnTheWayHomeTheJoinPopupComesFirstThenTheTreasureOnceADay) {
  List();
  // Each call opens at most one window. The first shows the join pop-up and sets its flag, the
  // second finds the flag set and opens the treasure, and the third opens nothing on the same day.
  EXPECT_TRUE(treasure.CanShowUI());
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(kTileSandTreasure.layouts.pop));
  EXPECT_TRUE(Record().IsOpenActivityJoinUI());
  EXPECT_TRUE(treasure.CanShowUI());
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(kTileSandTreasure.layouts.main));
  EXPECT_FALSE(treasure.CanShowUI()) << "once a local day";
}

// The first visit's guide: three presses of its button, each clicking, lead through the cell, the shovels and the first
// chest.
TEST_F(SandTreasureTest, TheFirstVisitsGuideEndsAfterThreePressesThatEachClick) {
  List();
  treasure.OpenMain(false);
  game.Step(3);
  const Ref<UIWindow> main = UIManager::Instance().GetOpenedWindowByPath(kTileSandTreasure.layouts.main);
  ASSERT_TRUE(main);
  // Already set while the first step is on show, not after the last one.
  EXPECT_TRUE(Record().GuideIsComplete()) << "an interrupted guide never comes back";
  const Ref<Node> guide = main->Child("Root/e_GuidePar");
  ASSERT_TRUE(guide && guide->ActiveInHierarchy());
  auto& audio = Audio::AudioManager::Instance();
  // Plays a one-sample clip and returns its id. Sound ids count upwards, so the ids between two
  // marks belong to sounds started in between.
  const auto mark = [&audio] {
    return audio.PlaySound(std::make_shared<AudioClip>("mark", 100, 1, std::vector<int16_t>(1)));
  };
  int clicks = 0;
  for (int step = 1; step <= 3; ++step) {
    EXPECT_TRUE(guide->ActiveInHierarchy()) << step;
    const int before = mark();
    guide->Child<Button>("e_GuideBtn")->Click();
    const int after = mark();
    // Both marks are left out of the range.
    for (int id = before + 1; id < after; ++id) {
      const auto sound = audio.GetSoundAudio(id);
      // The lookup may give nothing for an id, so sound is tested before its clip is read. The
      // name is compared at its end, which allows for a path before it.
      clicks += sound && sound->Clip()->Name().ends_with("sfx_button_m");
    }
    // Lets the guide move to its next step before the next press.
    game.Wait(1);
  }
  EXPECT_FALSE(guide->ActiveInHierarchy());
  EXPECT_EQ(clicks, 3);
}

// Each step's finger and bubble point at the one target the step lifts over the dimmer: a cell, the shovels, the
// first chest.
TEST_F(SandTreasureTest, EveryGuideStepPointsItsFingerAndBubbleAtTheTargetItShows) {
  List();
  // The guide of this new run is not complete yet, so opening the main window starts it.
  treasure.OpenMain(false);
  game.Step(3);
  ExpectEveryLessonStepPointsAtItsTarget(game, game.Find("SandyTreasureMain/e_GuidePar"));
}

// A chest's reward bubble never runs off the screen, and its tail stays over the chest. It stands centred wherever a
// centred one fits, over the inner chests; over the end chests it leans inwards, on a phone as on a tablet.
TEST_F(SandTreasureTest, TheRewardBubbleOfEveryChestStaysOnTheScreenAndCentredWhereItFits) {
  struct Case {
    int width;
    int chest;
    bool centred;
  };
  // Chests count from 1, as in their node names. Chests 1 and 5 stand at the ends and must lean at
  // both widths, while 3 on the phone and 2 and 4 on the tablet must be centred.
  const Case cases[] = {{768, 1, false}, {768, 3, true},  {768, 5, false}, {1024, 1, false},
                        {1024, 2, true}, {1024, 4, true}, {1024, 5, false}};
  List();
  // With the join pop-up and the guide marked as done, neither gets in the way of the taps on the
  // chests.
  Record().SetIsOpenActivityJoinUI(true);
  Record().SetGuideIsComplete(true);
  const std::string main = "SandyTreasureMain";
  for (const auto& [width, chest, centred] : cases) {
    Screen::SetSize(width, 1366);
    // A window still open from the case before is used again, so the bubble must also fit after a
    // change of width.
    if (!game.Find(main)) treasure.OpenMain(false);
    game.Wait(1.5);
    // The main window's own rectangle serves as the screen, so it and the bubble are measured in
    // the same world units.
    const Rect screen = game.Find(main)->GetRect()->WorldRect();
    const std::string box = main + "/p_SandyTreasureChestItem" + std::to_string(chest);
    game.Tap(box + "/e_Btn");
    game.Wait(0.6);
    const Ref<Node> frame = game.Find(main + "/Root/e_BoxRewardShowPar/p_SandyTreasureForm/e_ButtonForm");
    ASSERT_TRUE(frame) << "chest " << chest << " at " << width;
    const Rect bubble = frame->GetRect()->WorldRect();
    EXPECT_GE(bubble.XMin(), screen.XMin()) << "chest " << chest << " at " << width;
    EXPECT_LE(bubble.XMax(), screen.XMax()) << "chest " << chest << " at " << width;
    const float tail = frame->Child("Tail")->GetRect()->WorldRect().Center().x;
    EXPECT_NEAR(tail, game.Find(box)->GetRect()->WorldRect().Center().x, 1) << "chest " << chest << " at " << width;
    // Centred means that the bubble's middle lies less than 1 unit from its tail. The flag is
    // compared both ways, so a bubble that leans where it would fit centred fails too.
    EXPECT_EQ(std::abs(bubble.Center().x - tail) < 1, centred) << "chest " << chest << " at " << width;
  }
}

// The treasure covers the whole home: a tap on its sky beside the board, where the home's side bar lies below, reaches
// nothing there.
TEST_F(SandTreasureTest, ATapBesideTheBoardReachesNothingOfTheHomeBelowIt) {
  List();
  // Both flags are set so that neither the join pop-up nor the guide adds to the windows compared
  // below.
  Record().SetIsOpenActivityJoinUI(true);
  Record().SetGuideIsComplete(true);
  const Ref<Node> sideBarEntry = UIHomeMainController::mainController->Child(LobbyPaths::kTileHome)
                                     ->Child("LeftContentPar/LeftContent")
                                     ->ChildAt(0);
  // The pixel is taken while the home is uncovered and tapped once the treasure lies over it, so
  // the tap lands exactly on the hidden entry.
  const Vec2 at = game.PixelOf(sideBarEntry);
  treasure.OpenMain(false);
  game.Wait(1.5);
  // The names are taken after the treasure has opened. A tap that reached the entry and opened its
  // window would change the list, and so would one that closed the treasure.
  const std::vector<std::string> open = OpenWindowNames();
  ASSERT_TRUE(UIManager::Instance().GetOpenedWindowByPath(kTileSandTreasure.layouts.main));
  game.TapAt(at);
  game.Wait(1.5);
  EXPECT_EQ(OpenWindowNames(), open);
}

}  // namespace
}  // namespace velmora

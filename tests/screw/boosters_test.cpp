/*
 * Plays small screw levels and checks what replays, wins, revives and boosters do to the board and
 * to the player's records. A typical test writes the profile or preferences first, since the level
 * is chosen and built from them, then calls Play, sends taps, lets game time pass with Wait, and
 * reads the outcome through Level() and Manager(). Taps start movements that finish later, so a
 * check made before the matching Wait sees the board in mid-move, which some tests do on purpose.
 * The factory, the energy model and the preferences are shared state, so tests set the values they
 * depend on, and loops leave a level with ExitGame before the next pass builds its own.
 */
#include <gtest/gtest.h>

#include "engine/data/preferences.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "screw/board_fixture.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora::ScrewScripts {
namespace {

// Hands out the stored record itself, not a copy, so what a test sets here is what the game reads
// when it next chooses a level or spends a booster.
StorageScrewMatch& Profile() { return *StorageManager::GetStorage<StorageScrewMatch>(); }

TEST(ScrewPanelDrag, IsTriedAgainUntilTheSettingsCanBeReadAndThenKept) {
  ScrewMatchGameManagerFactory& factory = ScrewMatchGameManagerFactory::Instance();
  // The factory is a single shared instance, so an earlier test may already have made it read the
  // setting. Both fields are put back by hand, and 0.5 is chosen to differ from the 0.05 expected
  // later, so the two outcomes can't be confused.
  factory.initPanelOffect = false;
  factory.angularDrag = 0.5f;
  EXPECT_FLOAT_EQ(factory.GetPanelItemAngularDrag(), 0.5f) << "nothing read: kept as it was";
  EXPECT_FALSE(factory.initPanelOffect);

  Driver game{{.server = false}};
  // Until the interface has started there is no setting to read, and the flag has to stay false so
  // that the next call tries again. Had the first call set it, the drag would stay at 0.5 for
  // good.
  game.StartInterface();
  EXPECT_FLOAT_EQ(factory.GetPanelItemAngularDrag(), 0.05f) << "setting 44 is 5 hundredths";
  EXPECT_TRUE(factory.initPanelOffect);
}

// Adds nothing to the engine fixture but a suite name. No level is played here, so the manager
// under test is the one the test places itself.
class ScrewManagerInstance : public EngineTest {};

TEST_F(ScrewManagerInstance, TakesAManagerPlacedInTheSceneAndKeepsItUnderTheLastingHolder) {
  const Ref<Node> placed = Node::Create("Placed");
  const Ref<ScrewMatchGameManager> manager = placed->Add<ScrewMatchGameManager>();
  // Asked through the factory first, then directly: both must give the manager already in the
  // scene instead of making a second one. The checks after it show that the node holding it was
  // renamed and moved under the root.
  EXPECT_EQ(ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager(), manager.Get());
  EXPECT_EQ(ScrewMatchGameManager::Instance(), manager.Get());
  EXPECT_EQ(placed->Name(), "ScrewMatchGameManager");
  ASSERT_TRUE(placed->Parent());
  EXPECT_EQ(placed->Parent()->Name(), "MonoSingletonRoot");
}

TEST_F(ScrewBoard, TheGameReachesTheRunningLevelThroughTheFactoryAndEachEntryIsCounted) {
  ScrewMatchGameManagerBase* board = ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetInGameData(), nullptr) << "no level yet";
  const int level = board->GetCurLevel();
  // Entries are counted per level, and the count is read first so that the check rests on the
  // difference of one and not on a fresh profile.
  const int before = board->GetLevelEnterTime(level);
  Play();
  EXPECT_EQ(board->GetInGameData(), &Level());
  EXPECT_EQ(board->GetLevelEnterTime(level), before + 1);
  EXPECT_EQ(board->GetLevelEnterTime(level + 1), 0) << "a level never entered";
  EXPECT_EQ(ScrewMatchGameManagerBase::GetInitOrderInLayer(3), 150);
}

// A hard level is dealt more kindly after two plays, and more again after four, each kinder deal with a hole more.
TEST_F(ScrewBoard, AHardLevelPlayedAgainIsDealtFromItsKinderFilesByItsPlayCount) {
  constexpr int kHard = 10;
  // The profile stores how many levels have been passed, and the level played is the one after: 9
  // stored means level 10 is played.
  Profile().SetCurLevel(kHard - 1);
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  ASSERT_NE(configs, nullptr);
  const RowPtr<TableLevelConfig> row = configs->GetConfig<TableLevelConfig>(kHard);
  ASSERT_TRUE(row);
  // The thresholds pair up with the files by position: below 2 plays the level's own file is used,
  // from 2 the first kinder file, from 4 the second. The case of 9 plays shows that the last file
  // goes on being used beyond the last threshold.
  ASSERT_EQ(row->dynamicTrigger_num, (std::vector{2, 4}));
  ASSERT_EQ(row->dynamicLevelId.size(), 2u);
  const struct {
    int plays;
    int file;
    size_t holes;
  } cases[] = {{0, kHard, 5},
               {1, kHard, 5},
               {2, row->dynamicLevelId[0], 6},
               {3, row->dynamicLevelId[0], 6},
               {4, row->dynamicLevelId[1], 7},
               {9, row->dynamicLevelId[1], 7}};
  for (const auto& [plays, file, holes] : cases) {
    // The play count is kept in the preferences under the bare level number, here the key "10".
    Preferences::SetInt(std::to_string(kHard), plays);
    // The path has to be read before Play, because entering raises the count. With 1 play stored
    // the path is still the level's own file, but after the entry the count is 2 and the path
    // would already be the first kinder one.
    EXPECT_EQ(Manager()->GetLevelJsonFilePath(), LevelDataPath(file)) << plays;
    Play();
    // Only the layout comes from another file. The level keeps its own number, so progress and
    // play counts still belong to level 10.
    EXPECT_EQ(Level().LevelId(), kHard);
    EXPECT_EQ(Level().emptyHoles.size(), holes) << plays;
    EXPECT_EQ(Manager()->LocalPlayTimes(), plays + 1) << "the entry counts as a play";
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

// The life that a level took is given back when it is won, except on the levels that lead a newcomer on.
TEST_F(ScrewBoard, AWonLevelGivesItsLifeBackUnlessItLeadsANewcomerOnOrLivesAreUnlimited) {
  const struct {
    int level;
    bool unlimited;
    int back;
  } cases[] = {{2, false, 1}, {3, false, 0}, {5, false, 0}, {8, false, 0}, {9, false, 1}, {9, true, 0}};
  for (const auto& [number, unlimited, back] : cases) {
    SCOPED_TRACE(number);
    // The smallest level that can be won: one box with two holes and two screws of its colour, so
    // two taps end it.
    LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 2)}};
    level.layerDatas.push_back(
        {.layerIndex = 0, .panelDatas = {Panel(1, 0, 0, 0, 3, 1, {Screw(1, 0, 0, -2, 0), Screw(2, 0, 0, 2, 0)})}});
    Profile().SetCurLevel(number - 1);
    // A count is stored beforehand so that the missing key after the win proves it was removed,
    // not merely never written.
    Preferences::SetInt(std::to_string(number), 3);
    EnergyModel& lives = EnergyModel::Instance();
    // Play takes no life itself in this test, so the 2 stands for what is left after one was
    // taken. Level 2 then ends with 3 lives, level 3 with 2.
    lives.SetEnergy(2);
    // The time is in milliseconds, so the last case gets one hour. The energy model outlives the
    // level, which is why the other cases set 0 explicitly.
    lives.SetEnergyUnlimitedTimeDirectly(unlimited ? 3600 * 1000 : 0);
    Play(level);
    Tap(1);
    Tap(2);
    game.Wait(1.5);
    ASSERT_EQ(Level().CurGameState(), EGameState::Win);
    EXPECT_EQ(lives.EnergyNumber(), 2 + back);
    EXPECT_EQ(Profile().CurLevel(), number);
    EXPECT_FALSE(Preferences::HasKey(std::to_string(number))) << "the won level's play count is forgotten";
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

TEST(ScrewObstacleLists, TheFirstListStoredForAScrewStays) {
  ScrewMatchGameManagerFactory& factory = ScrewMatchGameManagerFactory::Instance();
  // Clears whatever an earlier level left under this id. Since the first list stored stays, a
  // leftover would make the next call do nothing.
  factory.RemoveDicById(5);
  auto ice = std::make_shared<AdditionalPlayFreeze>(nullptr, nullptr);
  factory.SetAddPlayListById(5, {{EAdditionalPlayType::Ice, ice}});
  // The second list is empty on purpose: had it replaced the first, the lookup of Ice below would
  // throw.
  factory.SetAddPlayListById(5, {});
  ASSERT_NE(factory.GetAddPlayById(5), nullptr);
  EXPECT_EQ(factory.GetAddPlayById(5)->at(EAdditionalPlayType::Ice), ice);
  // Removing the entry is the way to make room for a new list under the same id, and it also keeps
  // this one from reaching later tests.
  factory.RemoveDicById(5);
  EXPECT_EQ(factory.GetAddPlayById(5), nullptr);
}

TEST_F(ScrewBoard, PanelsTurnAgainstTheSettingsAngularDragAndFallWithoutLinearDrag) {
  Play();
  const Ref<Rigidbody2D> body = Level().panels[0]->HoldPanelItem()->OwnNode().Get<Rigidbody2D>();
  ASSERT_TRUE(body);
  // The same 5 hundredths that the factory reads from the settings, seen here on the body of a
  // panel that was really built.
  EXPECT_FLOAT_EQ(body->AngularDrag(), 0.05f);
  EXPECT_FLOAT_EQ(body->Drag(), 0);
}

// One buffer hole; the yellow screw 1 fills it and fits no box while the green one is in front.
LevelDataNew FullBuffer() {
  // Four screws for two boxes of two holes. Once screws 2 and 3 have filled the green box, the
  // yellow one comes to the front and takes 1 and 4, so the level can still be won after the
  // buffer was full.
  LevelDataNew level{.emptyHoleInitCount = 1, .screwBoxDatas = {Box(0, 2), Box(1, 2)}};
  level.layerDatas.push_back({.layerIndex = 0,
                              .panelDatas = {Panel(1, 0, 0, 0, 4, 1,
                                                   {Screw(1, 0, 1, -3, 0), Screw(2, 0, 0, -1, 0), Screw(3, 0, 0, 1, 0),
                                                    Screw(4, 0, 1, 3, 0)})}});
  return level;
}

TEST_F(ScrewBoard, AReviveOfAFullBufferAddsTwoHolesBesideTheRowAndTheLevelIsWonAfterIt) {
  for (const bool free : {false, true}) {
    SCOPED_TRACE(free ? "free revive" : "paid revive");
    // The list of fail windows belongs to the fixture and lasts across passes. Emptied here, it
    // must hold exactly one entry at the end of each pass.
    windows.fails.clear();
    Play(FullBuffer());
    // Read after Play, so the entry is already in it. The rise by one checked below comes from the
    // failure alone.
    const int plays = Manager()->LocalPlayTimes();
    // Screw 1 takes the only buffer hole, which fails the level without any wait.
    Tap(1);
    ASSERT_EQ(Level().CurGameState(), EGameState::Fail);
    if (free) {
      Manager()->FreeRevive(EGameFailReason::EmptyHoleIsFull);
    } else {
      Manager()->Revive(EGameFailReason::EmptyHoleIsFull);
    }
    EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
    ASSERT_EQ(Level().emptyHoles.size(), 3u);
    // Holes stand 1.5 apart. The single hole is at 0, so the first new one goes to 1.5 on the
    // right and the second to -1.5 on the left.
    EXPECT_FLOAT_EQ(Level().emptyHoles[1]->HoldScrewHoldItem()->OwnNode().LocalPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(Level().emptyHoles[2]->HoldScrewHoldItem()->OwnNode().LocalPosition().x, -1.5f);
    EXPECT_TRUE(Level().emptyHoles[2]->HoldScrewHoldItem()->OwnNode().ActiveSelf()) << "a revive's holes show at once";
    // Counts the free holes, not all of them: three in the row less the one that still holds screw
    // 1.
    EXPECT_EQ(Manager()->GetEmptyHoleNum(), 2);
    EXPECT_EQ(Level().GetReviveCount(EGameFailReason::EmptyHoleIsFull), 1);
    EXPECT_FALSE(Level().isFirstRevive);
    EXPECT_EQ(Manager()->LocalPlayTimes(), plays + 1) << "the failed attempt counts as a play";
    Tap(2);
    // The second green screw fills the front box. During the wait that box leaves, the yellow one
    // moves up, and it fetches screw 1 from the buffer without a tap.
    Tap(3);
    game.Wait(1.5);
    EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole) << "the yellow box took the buffered screw";
    Tap(4);
    game.Wait(1.5);
    EXPECT_EQ(Level().CurGameState(), EGameState::Win);
    EXPECT_EQ(windows.fails.size(), 1u);
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

TEST_F(ScrewBoard, AFreeReviveRunsTheBoxFlowThatWaitedWhileTheLevelWasFailed) {
  Play(FullBuffer());
  Tap(2);
  // The short wait matters: with the usual one the box would have closed and left before the
  // failure, and there would be nothing left to hold back.
  Tap(3, 0.05);  // Fills the green box, still in flight as the level fails.
  Manager()->GameFail(EGameFailReason::TimeOut);
  // Longer than the box needs to leave in a running level, so an unchanged index shows that the
  // flow is held and not just slow.
  game.Wait(1.5);
  EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{0}) << "held while failed";
  Manager()->FreeRevive(EGameFailReason::TimeOut);
  EXPECT_FLOAT_EQ(Level().remainTime, 30);
  game.Wait(1.5);
  EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{1}) << "the full green box has left";
}

TEST_F(ScrewBoard, ARevivedTimeOutGetsThirtySecondsAndNothingElse) {
  Play(FullBuffer());
  // Half a second overdrawn. The thirty seconds are added to what is there, so the result is 29.5
  // and not 30.
  Level().remainTime = -0.5f;
  Manager()->GameFail(EGameFailReason::TimeOut);
  Manager()->Revive(EGameFailReason::TimeOut);
  EXPECT_FLOAT_EQ(Level().remainTime, 29.5f);
  // The reason given decides the remedy: the same level gets two holes when its buffer was full,
  // but none for a timeout.
  EXPECT_EQ(Level().emptyHoles.size(), 1u);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
}

// Ice on screws 1 and 2; screw 2 lies under a panel of the layer above.
LevelDataNew IceUnderAndOver() {
  LevelDataNew level = Row({With(Screw(1, 0, 0, -4, 0), {EAdditionalPlayType::Ice}),
                            With(Screw(2, 0, 0, 2, 0), {EAdditionalPlayType::Ice}),
                            With(Screw(3, 0, 0, -2, 0), {EAdditionalPlayType::Switch}), Screw(4, 0, 0, 0, 0),
                            Screw(5, 0, 0, 4, 0), Screw(6, 0, 0, 5, 0)});
  // Panel 3 is centred at x 2, right over screw 2. The neighbours at x 0 and 4 stay clear of it,
  // so screw 2 is the only covered one in the row.
  level.layerDatas.push_back({.layerIndex = 1, .panelDatas = {Panel(3, 1, 2, 1.5f, 0.8f, 2, {Screw(9, 1, 0, 2, 3)})}});
  // Screw 9 is one more green screw than the row has, so one more hole is added for it.
  level.screwBoxDatas.push_back(Box(0, 1));
  return level;
}

TEST_F(ScrewBoard, AReviveOfAllFrozenStripsIceFromUncoveredScrewsOnly) {
  Play(IceUnderAndOver());
  // The failure is called by hand, because screws without any obstacle are still free on this
  // board.
  Manager()->GameFail(EGameFailReason::AllFreeze);
  Manager()->Revive(EGameFailReason::AllFreeze);
  EXPECT_EQ(Level().screws.at(1)->GetAdditionPlay(EAdditionalPlayType::Ice), nullptr);
  EXPECT_NE(Level().screws.at(2)->GetAdditionPlay(EAdditionalPlayType::Ice), nullptr) << "covered: kept";
  EXPECT_NE(Level().screws.at(3)->GetAdditionPlay(EAdditionalPlayType::Switch), nullptr) << "another kind";
  // The strip has to free the screw in play and not only drop the list entry, so it is tapped and
  // must reach the box.
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole);
}

TEST_F(ScrewBoard, AFreeReviveStripsIceAndSwitchesOnlyWhileNoUncoveredScrewIsFree) {
  Play(IceUnderAndOver());
  Manager()->GameFail(EGameFailReason::AllFreeze);
  Manager()->FreeRevive(EGameFailReason::AllFreeze);
  // Unlike the paid revive, the free one first looks for an uncovered screw that can be taken.
  // Finding one, it leaves all obstacles in place.
  EXPECT_NE(Level().screws.at(1)->GetAdditionPlay(EAdditionalPlayType::Ice), nullptr) << "screws 4 to 9 are free";
  EXPECT_NE(Level().screws.at(3)->GetAdditionPlay(EAdditionalPlayType::Switch), nullptr);

  // Every uncovered screw held.
  LevelDataNew held{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 3)}};
  // A bomb never holds its screw: this one is on an iced screw.
  ScrewData bomb = With(Screw(3, 0, 0, 3, 0), {EAdditionalPlayType::Ice, EAdditionalPlayType::Bomb});
  bomb.bombStep = 0;
  // Three uncovered screws and none to take: 1 is iced, 2 is switched off, and 3 is held by its
  // ice, not by its bomb.
  held.layerDatas.push_back({.layerIndex = 0,
                             .panelDatas = {Panel(1, 0, 0, 0, 5, 1,
                                                  {With(Screw(1, 0, 0, -3, 0), {EAdditionalPlayType::Ice}),
                                                   With(Screw(2, 0, 0, 0, 0), {EAdditionalPlayType::Switch}), bomb})}});
  Manager()->ExitGame(EGameBackToHomeType::None, false);
  game.Wait(0.1);
  Play(held);
  Manager()->GameFail(EGameFailReason::AllFreeze);
  Manager()->FreeRevive(EGameFailReason::AllFreeze);
  EXPECT_EQ(Level().screws.at(1)->GetAdditionPlay(EAdditionalPlayType::Ice), nullptr);
  // The kinds are stripped in order, with a new look at the board in between. Ice goes first and
  // frees screw 1, so the switch on screw 2 is no longer in the way and stays.
  EXPECT_NE(Level().screws.at(2)->GetAdditionPlay(EAdditionalPlayType::Switch), nullptr)
      << "with the ice gone, screw 1 is free";
  EXPECT_EQ(Level().screws.at(3)->GetAdditionPlay(EAdditionalPlayType::Bomb), nullptr) << "a bomb at step 0";
  EXPECT_EQ(Level().emptyHoles.size(), 5u) << "the buffer is empty";
}

TEST_F(ScrewBoard, TheHoleBoosterDrillsHolesInTurnRightAndLeftAndStaysOffTillTheDrillHasGone) {
  Play();
  ASSERT_EQ(Level().emptyHoles.size(), 5u);
  // With true the drill is shown. The hole joins the list at once, but its node stays hidden until
  // the drill has come through, so the list's size says nothing about what the player sees.
  Manager()->AddEmptyHole(1, true);
  ASSERT_EQ(Level().emptyHoles.size(), 6u);
  const Node& sixth = Level().emptyHoles[5]->HoldScrewHoldItem()->OwnNode();
  // Five holes 1.5 apart around 0 reach from -3 to 3. The sixth therefore stands at 4.5, and the
  // seventh, added below, at -4.5 on the other side.
  EXPECT_FLOAT_EQ(sixth.LocalPosition().x, 4.5f);
  EXPECT_FALSE(sixth.ActiveSelf()) << "shown when the drill is through";
  EXPECT_FALSE(Level().ItemEnable(ScrewBooster::kAddEmptyHole));
  EXPECT_EQ(Level().GetUseItemCount(ScrewBooster::kAddEmptyHole), 1);
  game.Wait(0.5);
  EXPECT_TRUE(sixth.ActiveSelf());
  EXPECT_FALSE(Level().ItemEnable(ScrewBooster::kAddEmptyHole)) << "the drill is still at work";
  game.Wait(0.5);
  EXPECT_TRUE(Level().ItemEnable(ScrewBooster::kAddEmptyHole));
  EXPECT_FALSE(Scene::Find("ElectricDrill")) << "the drill has gone";
  Manager()->AddEmptyHole(1, false);
  EXPECT_FLOAT_EQ(Level().emptyHoles[6]->HoldScrewHoldItem()->OwnNode().LocalPosition().x, -4.5f);
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::EmptyHole);
  // Seven holes less the one now holding screw 2.
  EXPECT_EQ(Manager()->GetEmptyHoleNum(), 6);
}

TEST_F(ScrewBoard, TheSecondBoxBoosterLetsTheNextBoxTakeItsScrewsUntilTheGroupHasLeft) {
  Play();
  Manager()->AddCanPlaceScrewBox();
  // Answers false as long as the boxes are still moving apart. Taps are refused for the same time,
  // which the next one shows.
  EXPECT_FALSE(Manager()->AddCanPlaceScrewBoxAniComplete());
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::Panel) << "no taps while the boxes move";
  game.Wait(1);
  EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, (std::vector{0, 1}));
  // The mode lasts beyond the animation: it stays on while the two boxes are showing and ends when
  // they have left or only one remains.
  EXPECT_TRUE(Level().HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox));
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole) << "yellow, into the second box";
  // A full box closes its lid before it slides out, and no screw is taken till it has gone.
  for (const int id : {1, 3, 4, 5, 6}) Tap(id, 1.6);
  game.Wait(2);
  EXPECT_EQ(Level().CurGameState(), EGameState::Win);
  EXPECT_EQ(Level().FindEmptyHoleScrewCount(), 0) << "no screw went to the buffer";
}

// Two boxes showing: a full side box waits for the front one; a full front box leaves alone, and the side box takes
// its place while the later boxes move up one.
TEST_F(ScrewBoard, WithTwoBoxesShowingOnlyAFullFrontBoxLeadsTheRowOut) {
  for (const bool sideFirst : {true, false}) {
    SCOPED_TRACE(sideFirst ? "the side box fills first" : "the front box fills first");
    // Green, yellow and green boxes; screws 1-2 yellow, 3-6 green.
    LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 2), Box(1, 2), Box(0, 2)}};
    level.layerDatas.push_back(
        {.layerIndex = 0,
         .panelDatas = {Panel(1, 0, 0, 0, 6, 1,
                              {Screw(1, 0, 1, -5, 0), Screw(2, 0, 1, -3, 0), Screw(3, 0, 0, -1, 0),
                               Screw(4, 0, 0, 1, 0), Screw(5, 0, 0, 3, 0), Screw(6, 0, 0, 5, 0)})}});
    Play(level);
    game.Wait(1);
    Manager()->AddCanPlaceScrewBox();
    game.Wait(1);
    ASSERT_EQ(Level().curCanPlaceScrewBoxIndexList, (std::vector{0, 1}));
    const auto at = [&](int box) { return Level().screwBoxes[box]->HoldScrewBoxItem()->OwnNode().Position().x; };
    const float space = Level().ScrewBoxSpace();
    // With two boxes showing, the front one is shifted sideways by the offset. Taking it off gives
    // the place where a box stands alone, which is where the side box must end up.
    const float front = at(0) - ScrewMatchConst::ScrewBoxCenterOffset;
    // Read before any box leaves, as the later positions are measured from it.
    const float third = at(2);
    // Screws 1 and 2 are yellow and fill the side box, 3 and 4 are green and fill the front one.
    for (const int id : sideFirst ? std::vector{1, 2} : std::vector{3, 4}) Tap(id, 1.6);
    game.Wait(2);
    if (sideFirst) {
      EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, (std::vector{0, 1})) << "nothing leaves";
      EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole);
      EXPECT_TRUE(Level().HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox));
      Tap(3, 1.6);
      Tap(4, 1.6);
      game.Wait(2);
      EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{2}) << "both leave together";
      // Boxes move up by one space for each box that has left: two here, one in the other case.
      EXPECT_NEAR(at(2), third + 2 * space, 0.01f);
    } else {
      EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{1});
      EXPECT_NEAR(at(1), front, 0.01f) << "the side box stands in front";
      EXPECT_NEAR(at(2), third + space, 0.01f);
    }
    EXPECT_FALSE(Level().HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox));
    // The answer is true again once no second box is showing, in both orders of filling.
    EXPECT_TRUE(Manager()->AddCanPlaceScrewBoxAniComplete());
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

// Where two panels overlap, the hammer breaks the one on top, whatever the order in which the board was built.
TEST_F(ScrewBoard, TheHammerBreaksTheUppermostOfTheOverlappingPanelsUnderTheFinger) {
  for (const bool topFirst : {false, true}) {
    SCOPED_TRACE(topFirst ? "the upper layer built first" : "the lower layer built first");
    Profile().SetAddBrokenItemCount(2);
    LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 2), Box(0, 2)}};
    level.layerDatas.push_back(
        {.layerIndex = 0, .panelDatas = {Panel(1, 0, 0, 0, 5, 2, {Screw(1, 0, 0, -4, 0), Screw(2, 0, 0, 4, 0)})}});
    level.layerDatas.push_back(
        {.layerIndex = 1,
         .panelDatas = {Panel(2, 1, 0, 0, 2, 1, {Screw(3, 1, 0, -1.5f, 0), Screw(4, 1, 0, 1.5f, 0)})}});
    // Only the order of building changes. Each layer keeps its layerIndex, and that alone says
    // which panel is on top.
    if (topFirst) std::ranges::reverse(level.layerDatas);
    Play(level);
    // Finds a panel by its layer, since its position in the list depends on the build order. The
    // layer must exist, as the result is used without a check. The Ref returned turns false once
    // the node is destroyed, which is how the break is seen.
    const auto node = [&](int layer) {
      const auto panel =
          std::ranges::find(Level().panels, layer, [](const PanelItemData* p) { return p->GetPanelData().layerIndex; });
      return Ref<Node>(&(*panel)->HoldPanelItem()->OwnNode());
    };
    const Ref<Node> lower = node(0);
    const Ref<Node> upper = node(1);
    Level().ChangeItemPlayType(EItemPlayType::Broken, true);
    // A point inside both panels but half a unit above the line of screws, so that the finger is
    // on no screw.
    const Vec3 screen = Level().GameCamera()->WorldToScreenPoint(Vec3(0, 0.5f, 0));
    // The camera counts screen height from the bottom and TapAt from the top, hence the flip: at a
    // height of 1000, 300 becomes 700.
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
    game.Wait(1);
    EXPECT_EQ(Profile().AddBrokenItemCount(), 1);
    EXPECT_FALSE(upper) << "the panel on top is broken";
    EXPECT_TRUE(lower) << "the panel under it stays";
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

TEST_F(ScrewBoard, TheHammerBreaksThePanelUnderTheFingerAndOnEmptySpaceIsPutDownUnspent) {
  Profile().SetAddBrokenItemCount(2);
  Play();
  // Taps a place given in the world, then waits only a tenth of a second, so the checks that
  // follow see the fist still on its way.
  const auto tapWorld = [&](Vec3 world) {
    const Vec3 screen = Level().GameCamera()->WorldToScreenPoint(world);
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
    game.Wait(0.1);
  };
  Level().ChangeItemPlayType(EItemPlayType::Broken, true);
  // Far below the panels. The tap ends the hammer mode without using one up, so the mode has to be
  // switched on again for the real blow.
  tapWorld(Vec3(0, -9, 0));
  EXPECT_FALSE(Level().HasItemPlayType(EItemPlayType::Broken));
  EXPECT_EQ(Profile().AddBrokenItemCount(), 2);

  Level().ChangeItemPlayType(EItemPlayType::Broken, true);
  const size_t panels = Level().panels.size();
  std::vector<Ref<Node>> before;
  // All panels are remembered before the blow, because the test doesn't know beforehand which of
  // them the screw's place belongs to.
  for (const PanelItemData* panel : Level().panels) before.emplace_back(&panel->HoldPanelItem()->OwnNode());
  // On a screw of the panel, the panel breaks.
  const Vec3 struck = Level().screws.at(5)->HoldScrewItem()->OwnNode().Position();
  tapWorld(struck);
  EXPECT_EQ(Place(5), EScrewPlaceType::Panel);
  // The hammer is paid for at the tap, before the fist lands.
  EXPECT_EQ(Profile().AddBrokenItemCount(), 1);
  EXPECT_EQ(Level().GetUseItemCount(ScrewBooster::kHammer), 1);
  EXPECT_FALSE(Scene::Find("UI_posui")) << "nothing breaks before the fist lands";
  const Ref<Node> fist = Scene::Find("GameFist");
  ASSERT_TRUE(fist);
  const Camera& camera = *Level().GameCamera();
  const auto parts = fist->GetAllInChildren<SpriteRenderer>();
  ASSERT_FALSE(parts.empty());
  for (const Ref<SpriteRenderer>& part : parts) {
    // Distance in front of the camera. A sprite nearer than the near plane or beyond the far one
    // would not be drawn, whatever its sorting layer.
    const float ahead = part->OwnNode().Position().z - camera.OwnNode().Position().z;
    EXPECT_TRUE(ahead > camera.NearClip() && ahead < camera.FarClip())
        << part->OwnNode().Name() << " is in the camera's view: " << ahead;
    EXPECT_EQ(part->SortingLayerName(), "Top") << "over the panels";
  }
  // Together with the tenth in tapWorld this is 0.3 seconds after the tap: the fist has landed and
  // the panel is cracked, but not yet removed.
  game.Wait(0.2);
  // The struck panel is recognised by its material's crack switch. Panels that are gone or have no
  // picture are passed over.
  const auto broken = std::ranges::find_if(before, [](const Ref<Node>& panel) {
    const Ref<Node> picture = panel ? panel->Find("Body/Picture") : Ref<Node>();
    return picture && picture->Get<SpriteRenderer>()->SharedMaterial()->GetFloat("_ShowBreakTex") == 1;
  });
  ASSERT_NE(broken, before.end()) << "the struck panel cracks";
  const Ref<Node> picture = (*broken)->Find("Body/Picture");
  const MaterialPtr& material = picture->Get<SpriteRenderer>()->OwnMaterial();
  EXPECT_EQ(material->GetFloat("_ShowBreakTex"), 1);
  EXPECT_GE(material->GetFloat("_BreakScale"), 1);
  // Where it was struck, within the picture: from 0 to 1 across it.
  const Vec3 local = picture->InverseTransformPoint(struck);
  const Vec2 half = picture->Get<SpriteRenderer>()->Size() * 0.5f;
  // Local positions run from minus half to plus half of the picture's size. Halving the ratio and
  // adding 0.5 maps that to 0 to 1, so the centre gives 0.5 and the right edge 1.
  EXPECT_NEAR(material->GetVector("_ClickPos").x, local.x / half.x * 0.5f + 0.5f, 1e-4);
  EXPECT_NEAR(material->GetVector("_ClickPos").y, local.y / half.y * 0.5f + 0.5f, 1e-4);
  const Ref<Node> chips = Scene::Find("UI_posui");
  ASSERT_TRUE(chips) << "chips fly where it was struck";
  EXPECT_NEAR(chips->Position().x, struck.x, 1e-3);
  EXPECT_NEAR(chips->Position().y, struck.y, 1e-3);
  game.Wait(0.8);
  // About 1.1 seconds after the tap the panel has left the level's list as well, not just the
  // view.
  EXPECT_EQ(Level().panels.size(), panels - 1);
  EXPECT_EQ(Place(5), EScrewPlaceType::Panel) << "the broken panel's screws stay";
  // A screw whose panel is broken must still be playable, or its box could never be filled.
  Tap(5);
  EXPECT_EQ(Place(5), EScrewPlaceType::ScrewBoxHole);
}

}  // namespace
}  // namespace velmora::ScrewScripts

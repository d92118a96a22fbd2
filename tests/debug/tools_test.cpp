/*
 * Tests the tester's tools from the generator settings up to the cheats in the options panel. Most
 * tests enter the lobby, open a category, type a value or press a member, and then read the result
 * from the model or storage behind it. Errors are part of the results: the overlay's ErrorListener
 * keeps a list that tests count or search, and one test listens to the log itself. Settings,
 * tables and storage are shared by the whole process, so a test compares with a value taken just
 * before, or puts back what it changed.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "debug/cheat_options.h"
#include "debug/commands/debug_cmd_execute.h"
#include "debug/debug_model.h"
#include "debug/debug_panel.h"
#include "debug/debug_tools.h"
#include "debug/error_capture.h"
#include "debug/global_gen_debug.h"
#include "debug/method_bar.h"
#include "debug/test_behaviours.h"
#include "debug/tester_journey.h"
#include "debug/tile_debug_tools.h"
#include "drive/ads.h"
#include "drive/streaks.h"
#include "drive/tile_play.h"
#include "economy/items/item_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "game/tile/pools/auto_destroy.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "home/rooms/room.h"
#include "home/rooms/room_manager.h"
#include "liveops/core/ab_test_manager.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/streak/streak_activity.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/room_records.h"
#include "storage/records/storage_ab_test.h"
#include "storage/records/storage_common.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

TEST(GeneratorSettings, ReadTheirTextsAsTheToolsWriteThem) {
  GlobalGenDebug& settings = GlobalGenDebug::Instance();
  // The starting value has to be read before the loop below overwrites it in the shared instance.
  EXPECT_EQ(settings.GenStrategy, GenStrategyEnum::LayerRandom2);
  const struct {
    const char* text;
    GenStrategyEnum strategy;
  } strategies[] = {{"7", GenStrategyEnum::LayerRandom2},
                    {"-2", GenStrategyEnum::Default},
                    {" 1 ", GenStrategyEnum::Random},
                    {"two", GenStrategyEnum::Default}};
  // The order matters: Default is expected right after a different strategy each time, so a bad
  // text that merely left the old value in place would fail.
  for (const auto& [text, strategy] : strategies) {
    settings.InitGenStrategy(text);
    EXPECT_EQ(settings.GenStrategy, strategy) << text;
  }

  settings.InitLayerSameData("3,4,5");
  // Only the first two numbers are kept; the third is dropped.
  EXPECT_EQ(settings.sameOfElements, (std::vector<int>{3, 4}));
  settings.InitLayerSameData("6");
  EXPECT_EQ(settings.SameNumOfElements(), 6);

  const std::vector<LayerOfElements> defaults{{5, 50}, {6, 60}, {7, 80}};
  settings.InitLayerOfElements("4,10#8,90");
  // Pairs are parted by # and the two numbers of a pair by a comma, the count first and its weight
  // second.
  EXPECT_EQ(settings.layerOfElements, (std::vector<LayerOfElements>{{4, 10}, {8, 90}}));
  settings.InitLayerOfElements("4,10");
  EXPECT_EQ(settings.layerOfElements, (std::vector<LayerOfElements>{{4, 10}}));
  for (const char* none : {"abc", ""}) {
    settings.InitLayerOfElements(none);
    // Text without a pair brings the defaults back and doesn't keep the {4, 10} set just above.
    EXPECT_EQ(settings.layerOfElements, defaults) << none;
  }
  // Relies on the defaults restored by the loop above. Their weights add up along the row, and a
  // draw equal to a sum still belongs to that row: 0 to 50 gives 5, 51 to 110 (50 + 60) gives 6,
  // and 111 up to 189 gives 7.
  const struct {
    int r, count;
  } draws[] = {{0, 5}, {50, 5}, {51, 6}, {110, 6}, {111, 7}, {189, 7}};
  for (const auto& [r, count] : draws) EXPECT_EQ(settings.LayerOfElementCountFor(r), count) << r;
}

class TestBehaviours : public EngineTest {};

// The two steps stand on either side of the limit, at 2.9 and 3.1 seconds. The reference doesn't
// keep the object alive: it turns false once the object is destroyed.
TEST_F(TestBehaviours, AnAutoDestroyObjectIsGoneThreeSecondsAfterItStarts) {
  const Ref<AutoDestroy> doomed = Spawn<AutoDestroy>();
  StepSeconds(2.9);
  EXPECT_TRUE(doomed);
  StepSeconds(0.2);
  EXPECT_FALSE(doomed);
}

class Tools : public TesterJourney {
 protected:
  size_t Errors() { return DebugTools::Overlay()->Require<ErrorListener>()->Count(); }
};

TEST_F(Tools, EachPressOfTheErrorExampleAddsOneEntryOfItsKind) {
  game.EnterLobby();
  const Ref<Node> button = Node::Create("Example");
  button->Add<Button>();
  const Ref<ArrayOutOfBoundsExample> example = button->Add<ArrayOutOfBoundsExample>();
  game.Step();
  // The start may have logged errors of its own, so the counts are compared with this one and not
  // with zero.
  const size_t before = Errors();
  example->TriggerArrayOutOfBounds();
  EXPECT_EQ(Errors(), before + 1);
  // Reads the list afresh at each call, so after the second press it gives the new entry.
  const auto last = [&] { return DebugTools::Overlay()->Require<ErrorListener>()->ErrorList().back(); };
  EXPECT_NE(last().find("IndexOutOfRangeException"), std::string::npos);

  example->nullObj = true;
  // As a press does: from the frame loop, which catches what the press throws.
  CallNextFrame([example] { example->TriggerArrayOutOfBounds(); });
  game.Step(2);
  EXPECT_TRUE(TookEngineError(""));
  EXPECT_EQ(Errors(), before + 2);
  // The second entry is of another kind than the first, so the flag did change which error is
  // raised.
  EXPECT_EQ(last().find("IndexOutOfRangeException"), std::string::npos);
}

TEST_F(Tools, FinishingTheRoomGivesNodesWithoutARecordOneAndLeavesChosenStyles) {
  game.EnterLobby();
  const Ref<Room> shown = RoomManager::Instance().CurrentInRoom();
  ASSERT_TRUE(shown);
  RoomData& data = shown->Data();
  const auto& rows = data.GetRoomNodes();
  ASSERT_GE(rows.size(), 2u);
  // Two rows for two cases: the first gets a chosen style that must survive, the second loses its
  // record and must be given a new one.
  const int64_t chosen = rows[0]->id, bare = rows[1]->id;
  data.StorageRoomNode(chosen)->SetSelectId("kept");
  data.GetStorageRoom()->RoomNodes().Remove(bare);

  CheatOptions::FinishRoomNodes();
  EXPECT_EQ(data.GetNodeSelectedItemId(chosen), "kept");
  const auto record = data.GetNodeStorage(bare);
  ASSERT_TRUE(record);
  EXPECT_EQ(StatusOf(*record), RoomNodeStatus::Received);
  // After finishing, no row of the room may be without a record, whatever state it was in before.
  for (const auto& row : rows) EXPECT_TRUE(data.GetNodeStorage(row->id)) << row->id;
}

TEST_F(Tools, TheBoardSolvesASimplyDealtLevelByItself) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  EnterLevel(game, 1);
  game.Tap("TileTools/ButtonTools", Driver::kPatience);
  game.Tap("TileTools/Panel/ButtonSimple");
  EXPECT_TRUE(TileDebugTools::Instance()->AlwaysSimple);
  game.Tap("TileTools/ButtonTools");
  // The switch deals the next level simply: the panel plays this one again.
  TesterPanel panel{game};
  panel.Open(CheatOptions::Level);
  // Enters the id of the level already on the board, so that the same level is dealt again, this
  // time with the simple switch on.
  panel.Enter("LevelId", std::to_string(LevelDataModel::Instance().CurrLevel()->id));
  panel.Press("PlayLevel");
  game.Wait(2);
  WaitForBoard(game);
  // AlwaysSimple is the wish for coming deals, while isSimpleGen tells how the present board was
  // dealt; this checks that the one led to the other.
  EXPECT_TRUE(TileDebugTools::Instance()->isSimpleGen);
  game.Tap("TileTools/ButtonTools");
  game.Tap("TileTools/Panel/Speed");
  game.Type("0.05");
  Input::InjectKeyPress(Key::Enter);
  game.Step(2);
  game.Tap("TileTools/Panel/ButtonAuto", Driver::kPatience);
  game.WaitFor("UIGameVictory/ContinueButton", 60);
  // With the level won, the tools must let go of it: no button to solve it and no report left
  // over.
  EXPECT_FALSE(game.Sees("TileTools/Panel/ButtonAuto"));
  EXPECT_EQ(game.TextOf("TileTools/Panel/LevelInfo"), "");
}

// The generator's report on the level runs over several lines of the tools' panel, not off its side.
TEST_F(Tools, TheLevelsReportFitsTheToolsPanel) {
  game.EnterLobby();
  EnterLevel(game, 1);
  game.Tap("TileTools/ButtonTools", Driver::kPatience);
  const Ref<Text> report = game.Find("TileTools/Panel/LevelInfo")->GetInChildren<Text>();
  ASSERT_TRUE(report);
  // An empty text would never overflow, so the report must be there before its fit means anything.
  ASSERT_NE(report->GetText(), "");
  EXPECT_FALSE(report->Overflows()) << report->GetText();
}

// The id field starts at 0 and its minus button goes below: such an id starts no board that would ask for its row
// every frame.
TEST_F(Tools, PlayingALevelIdTheTableLacksStaysInTheLobbyAndSaysSoOnce) {
  game.EnterLobby();
  const auto missing = [] {
    const auto errors = DebugTools::Overlay()->Require<ErrorListener>()->ErrorList();
    return std::ranges::count_if(
        errors, [](const std::string& line) { return line.find("Can't find m3 level") != std::string::npos; });
  };
  for (const std::string_view id : {"0", "-1"}) {
    // Counted anew for each id, as the list still holds the line left by the id before.
    const auto before = missing();
    panel.Open(CheatOptions::Level);
    panel.Enter("LevelId", id);
    panel.Press("PlayLevel");
    game.Wait(2);
    EXPECT_TRUE(SceneFsm::Instance().IsInHome()) << id;
    // The two seconds of frames in between matter: a lookup repeated every frame would have added
    // many lines by now, not one.
    EXPECT_EQ(missing(), before + 1) << id;
  }
}

TEST_F(Tools, TheCareLevelsOptionsEnterFinishAndUnlockAndTheBarOffersItsMethods) {
  game.EnterLobby();
  TesterPanel panel{game};
  panel.Open(CheatOptions::Asmr);
  panel.Enter("AsmrLevelIdx", "1");
  panel.Press("EnterAsmrLevel");
  // The level starts some time after the press, and the bar's methods are looked for once it is
  // running.
  game.WaitUntil("the bath", [] { return ASMR::Model::Instance().RunningLevel() != nullptr; });
  game.Wait(1);
  for (const auto& method : DebugMethods::Methods())
    EXPECT_TRUE(game.Sees("MethodBar/Buttons/" + std::string(method.name)));
  // Keeps the loop above honest: with no methods listed, it would pass without checking anything.
  EXPECT_EQ(DebugMethods::Methods().size(), 7u);

  panel.Open(CheatOptions::Asmr);
  panel.Press("FinishAsmrLevel");
  const auto record = ASMR::Model::Instance().FindLevelStorage(1);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->IsFinished());

  panel.Press("UnLockAllAsmrLevel");
  EXPECT_EQ(LevelGroupSystem::Instance().GetPassedLevelCount(), 169);
}

TEST_F(Tools, TheCareLevelsTableChecksNameTheBrokenTimelineFromThePanel) {
  game.EnterLobby();
  const auto& timeLines = ASMR::ASMRConfigManager::Instance().CustomerTimeLineList();
  ASSERT_TRUE(timeLines && !timeLines->empty());
  // The first timeline is broken: one wait too many and a finishing action that no row has.
  auto& broken = const_cast<ASMR::CustomerTimeLine&>(*timeLines->front());
  // The table belongs to the whole process and is edited in place, so a copy is kept to put back.
  // Nothing between here and the restoring may leave the test early.
  const ASMR::CustomerTimeLine kept = broken;
  broken.ExcuteStartTime = std::vector<int>{0};
  broken.ExcuteActionId = std::vector<int>{0};
  // Two wait flags stand against one start time and one action; this difference in length is the
  // first fault.
  broken.NeedWatingActionFinished = std::vector<int>{0, 1};
  constexpr int kNoAction = 987654;
  broken.FinishedExcuteActionId = std::vector<int>{kNoAction};

  std::vector<std::string> errors;
  // Each line is cut to begin at the marker, so whatever the log puts in front of it doesn't enter
  // the comparison. Other errors are passed over.
  const Log::Listener listener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && line.find("AsmrConfig error:") != std::string_view::npos)
      errors.emplace_back(line.substr(line.find("AsmrConfig error:")));
  });
  TesterPanel panel{game};
  panel.Open(CheatOptions::Asmr);
  panel.Press("CheckAsmrTimeline");
  panel.Press("CheckAsmrTimelineLoop");
  // Restored before the check, so the table is whole again even when the check fails.
  broken = kept;
  // The whole list is compared, so a complaint about any other timeline, or the same one made
  // twice, fails the test too.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        fmt::format("AsmrConfig error:timeline id {} please check!!!!", kept.Id),
                        fmt::format("AsmrConfig error:timeline id {},Action:{} please check!!!!", kept.Id, kNoAction),
                    }));
}

TEST_F(Tools, TheTripleMatchCheatsPayClearAndStepTheLevel) {
  constexpr int kTMCash = 50001;
  game.EnterLobby();
  TesterPanel panel{game};
  panel.Open(CheatOptions::tmatch);
  panel.Press("添加TM钞票");
  // At least 1000, not exactly, since the player may already hold some.
  EXPECT_GE(ItemModel::Instance().GetNum(kTMCash), 1000);
  panel.Press("TM钞票清0");
  EXPECT_EQ(ItemModel::Instance().GetNum(kTMCash), 0);

  StorageActivity& root = ActivityEntityBase::ActivityStorageData();
  // The minus button never leaves the level below 1: 5 goes to 4, but 0 goes up to 1.
  const struct {
    int from, to;
  } steps[] = {{0, 1}, {5, 4}};
  for (const auto& [from, to] : steps) {
    root.SetMainLevel(from);
    panel.Press("设置关卡IDjian");
    EXPECT_EQ(root.MainLevel(), to) << from;
  }
  panel.Press("设置关卡IDjia");
  // Builds on the loop's last step, which left the level at 4.
  EXPECT_EQ(root.MainLevel(), 5);
}

TEST_F(Tools, TheBalloonLaddersLayerIsSetAndItsRecordClearedFromThePanel) {
  game.EnterLobby();
  StreakLadderActivity& balloons = OpenStreakLadder(game, kBalloonLadder);
  ASSERT_TRUE(balloons.IsActivityOpened());
  TesterPanel panel{game};
  panel.Open(CheatOptions::StreakBallon);
  panel.Enter("CurLayerNum", "3");
  panel.Press("SetStreakBallonCurLayer");
  EXPECT_EQ(balloons.Storage().CurLayerNum(), 3);
  // The highest layer has to keep up with the current one, so setting layer 3 raises it to 3 or
  // more.
  EXPECT_GE(balloons.Storage().MaxLayerNum(), 3);

  panel.Open(CheatOptions::StreakBallon);
  panel.Press("ClearStreakBallonData");
  EXPECT_EQ(balloons.Storage().CurLayerNum(), 0);
  EXPECT_FALSE(DebugPanel::Instance()->Shown());
}

// An activity's clear button gets the panel out of the way of what it changes; the few that say so keep it open.
TEST_F(Tools, TheActivitiesClearButtonsHideThePanelUnlessTheyKeepItOpen) {
  game.EnterLobby();
  TesterPanel panel{game};
  const struct {
    std::string_view category, member;
    // Hiding goes by the button and not by its category: Collect has one of each kind.
    bool hides;
  } buttons[] = {
      // In the panel's order: the drags that bring a row up scroll one way only.
      {CheatOptions::LevelRush, "ClearLevelRushData", false},  {CheatOptions::WinStreak, "ClearWinStreakData", true},
      {CheatOptions::DailySign, "ClearDailySignData", false},  {CheatOptions::Collect, "ClearCollectRoomData", true},
      {CheatOptions::Collect, "ClearCollectGuideData", false},
  };
  for (const auto& [category, member, hides] : buttons) {
    // Open brings the panel back when the button before has hidden it, so the rows don't depend on
    // one another.
    panel.Open(category);
    panel.Press(member);
    game.Step();
    EXPECT_EQ(DebugPanel::Instance()->Shown(), !hides) << member;
  }
}

TEST_F(Tools, TheProfileWipeKeepsTheTestGroupsAndTheAdStatusHasItsPattern) {
  game.EnterLobby();
  StorageABTest& groups = ABTestManager::Storage();
  const std::string before = StorageManager::Instance().ToJson();
  ASSERT_FALSE(before.empty());
  const auto abJson = [&] { return ToJsonText(groups); };
  const uint64_t player = StorageManager::GetStorage<StorageCommon>()->PlayerId();
  // The wipe is recognised further down by an id of 0, which tells something only if the id wasn't
  // 0 before.
  ASSERT_NE(player, 0u);
  DebugModel::ResetStorage("");
  game.Step(2);
  // This reset leaves the player's id as it was, unlike ClearStorage below, which sets it to 0.
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->PlayerId(), player);

  // Puts a mark into the test groups so that there is something to lose; the text taken next must
  // be the same after the wipe.
  groups.FireBaseTag().Set("FireBaseKey_5", true);
  const std::string kept = abJson();
  DebugCmdExecute::ClearStorage();
  EXPECT_EQ(abJson(), kept);
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->PlayerId(), 0u);

  const std::string status = DebugCmdExecute::GetAdBufferStatus();
  EXPECT_EQ(status.rfind("chaping:", 0), 0u);
  EXPECT_NE(status.find(",video:"), std::string::npos);
}

}  // namespace
}  // namespace velmora

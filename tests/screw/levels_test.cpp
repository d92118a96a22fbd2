/*
 * Checks screw levels from three sides: the fault finder and the board rules on small hand-built
 * levels, the text sketches that are packed into level files, and the game's own level tables. The
 * hand-built levels go through FindFaults, then MakeBoard, and are played with
 * levels::screw::Play, which takes board indexes where the level data speaks of screw ids. The
 * packed levels are loaded by file id, solved, and their taps replayed in a running game. The last
 * test compares the panel colours that one level can show at the same time.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/ports.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "levels/screw_board.h"
#include "levels/screw_check.h"
#include "levels/screw_levels.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "screw/board_fixture.h"

namespace velmora::ScrewScripts {
namespace {

using levels::screw::Board;
using levels::screw::Ending;
using levels::screw::FindFaults;
using levels::screw::MakeBoard;

// Two green screws and a yellow one on a bar, and a yellow one on a small panel over the bar's right end.
LevelDataNew Small() {
  // Screws and box holes must balance by colour: screws 1 and 3 fill the two holes of the colour 0
  // box, screws 2 and 4 those of the colour 2 box. Changing either side shifts the fault texts and
  // the tap orders expected below.
  LevelDataNew level{.emptyHoleInitCount = 2, .screwBoxDatas = {Box(0, 2), Box(2, 2)}};
  level.layerDatas.push_back(
      {.layerIndex = 0,
       .panelDatas = {Panel(1, 0, 0, 0, 4, 1, {Screw(1, 0, 0, -3, 0), Screw(2, 0, 2, 0, 0), Screw(3, 0, 0, 3, 0)})}});
  // Screw 4 is this panel's only screw, so taking it uncovers screw 3 at (3, 0) beneath.
  level.layerDatas.push_back({.layerIndex = 1, .panelDatas = {Panel(2, 1, 3, 1, 1, 1.5f, {Screw(4, 1, 2, 3, 1.8f)})}});
  return level;
}

// Returns a reference into the level, so a case can edit the screw in place. It must not be kept
// across a change to the lists that hold the screw. With a duplicate id, the first in layer order
// is found.
ScrewData& ScrewOf(LevelDataNew& level, int id) {
  for (auto& layer : level.layerDatas)
    for (auto& panel : layer.panelDatas)
      for (auto& screw : panel.screwDatas)
        if (screw.id == id) return screw;
  // Throwing makes a mistyped id fail the test instead of leaving the level unbroken.
  throw std::out_of_range("no screw");
}

TEST(ScrewLevelRules, ASoundLevelHasNoFaultsAndEachBrokenRuleIsNamed) {
  // The untouched level has to come out empty first, or a fault found below could stem from
  // Small() and not from the break.
  EXPECT_EQ(FindFaults(Small()), std::vector<std::string>{});
  using K = EAdditionalPlayType;
  // Each break is paired with a piece of the fault's text, enough to tell the rule apart.
  // Recolouring screw 1, for example, leaves only screw 3 in colour 0, hence 1 screw for 2 holes.
  const std::vector<std::pair<std::function<void(LevelDataNew&)>, std::string>> cases = {
      {[](LevelDataNew& l) { ScrewOf(l, 1).colorType = 5; }, "colour 0 head 0: 1 screws for 2 box holes"},
      {[](LevelDataNew& l) { ScrewOf(l, 4).screwShape = EScrewShape::Star; }, "colour 2 head 1"},
      {[](LevelDataNew& l) { l.screwBoxDatas[0].screwBoxHoleDatas.resize(1); }, "has 1 holes, not 2 to 4"},
      {[](LevelDataNew& l) { l.screwBoxDatas[0].screwBoxHoleDatas.resize(5); }, "has 5 holes"},
      {[](LevelDataNew& l) { ScrewOf(l, 4).id = 2; }, "screw 2 is there twice"},
      {[](LevelDataNew& l) { l.layerDatas[1].panelDatas[0].id = 1; }, "panel 1 is there twice"},
      {[](LevelDataNew& l) {
         // Small() has the ids 1 to 4, so 9 leads nowhere.
         ScrewOf(l, 1).holdAdditionalPlayTypes = {K::Rope};
         ScrewOf(l, 1).connectScrewId_Rope = 9;
       },
       "rope leads to no screw"},
      {[](LevelDataNew& l) {
         // Here the other end exists but carries no rope of its own.
         ScrewOf(l, 1).holdAdditionalPlayTypes = {K::Rope};
         ScrewOf(l, 1).connectScrewId_Rope = 2;
       },
       "leads to screw 2 without one"},
      {[](LevelDataNew& l) {
         // Lock and key are both present but disagree: screw 1 names 2 as its key, while 2 says
         // that it opens 3.
         ScrewOf(l, 1).holdAdditionalPlayTypes = {K::Lock};
         ScrewOf(l, 1).connectScrewId_Lock2Key = 2;
         ScrewOf(l, 2).holdAdditionalPlayTypes = {K::LockKey};
         ScrewOf(l, 2).connectScrewId_Key2Lock = 3;
       },
       "opens another"},
      {[](LevelDataNew& l) {
         // The chain's form of the same disagreement: the lock on 1 lists link 2, and that link
         // lists 3.
         ScrewOf(l, 1).holdAdditionalPlayTypes = {K::ChainLock};
         ScrewOf(l, 1).connectScrewIdList_Chain = {2};
         ScrewOf(l, 2).holdAdditionalPlayTypes = {K::ChainLink};
         ScrewOf(l, 2).connectScrewIdList_Chain = {3};
       },
       "belongs to another lock"},
      {[](LevelDataNew& l) { ScrewOf(l, 1).holdAdditionalPlayTypes = {K::Ice, K::Ice}; }, "one kind of obstacle twice"},
      {[](LevelDataNew& l) {
         ScrewOf(l, 1).holdAdditionalPlayTypes = {K::Bomb};
         ScrewOf(l, 1).bombStep = 0;
       },
       "has no moves"},
      {[](LevelDataNew& l) { l.emptyHoleInitCount = -1; }, "fewer than no holes"},
      {[](LevelDataNew& l) { l.limitTime = -5; }, "time limit is below 0"},
      {[](LevelDataNew& l) { ScrewOf(l, 3).worldPos = {4.5f, 0}; }, "screw 3 lies outside its panel 1"},
      {[](LevelDataNew& l) {
         // The two name each other, so the pairing is sound. The fault comes from the distance
         // alone: x -3 and -2.8 are 0.2 apart.
         ScrewOf(l, 1).holdAdditionalPlayTypes = {K::SwapRope};
         ScrewOf(l, 1).connectScrewId_SwapRope = 3;
         ScrewOf(l, 3).holdAdditionalPlayTypes = {K::SwapRope};
         ScrewOf(l, 3).connectScrewId_SwapRope = 1;
         ScrewOf(l, 3).worldPos = {-2.8f, 0};
       },
       "the swapped screws 1 lie together"},
      {[](LevelDataNew& l) { l.layerDatas[0].panelDatas[0].worldPos = {6, 0}; }, "panel 1 reaches outside the view"},
  };
  for (const auto& [breakIt, fault] : cases) {
    // A new level for each case, so that breaks do not add up.
    LevelDataNew level = Small();
    breakIt(level);
    const std::vector<std::string> faults = FindFaults(level);
    // One break may bring more than one fault, so it is enough that the wanted text is among them.
    EXPECT_TRUE(std::ranges::any_of(faults, [&](const std::string& f) { return f.find(fault) != f.npos; }))
        << "wanted: " << fault << "\n got: " << testing::PrintToString(faults);
  }
  // Screws 13 units apart: neither a rope nor a chain reaches; 6 units apart, both do.
  for (const bool chained : {false, true}) {
    // x is half the distance, since the screws sit at -x and x.
    for (const float x : {6.5f, 3.0f}) {
      LevelDataNew tied = Small();
      // The panel is widened from 4 to 7 to keep screws at 6.5 inside it; on the old one, 4.5
      // already counts as outside.
      tied.layerDatas[0].panelDatas[0] =
          Panel(1, 0, 0, 0, 7, 1, {Screw(1, 0, 0, -x, 0), Screw(2, 0, 2, 0, 0), Screw(3, 0, 0, x, 0)});
      if (chained) {
        ScrewOf(tied, 1).holdAdditionalPlayTypes = {K::ChainLock};
        ScrewOf(tied, 1).connectScrewIdList_Chain = {3};
        ScrewOf(tied, 3).holdAdditionalPlayTypes = {K::ChainLink};
        ScrewOf(tied, 3).connectScrewIdList_Chain = {1};
      } else {
        for (const int id : {1, 3}) {
          // 4 - id gives the partner: 3 for screw 1 and 1 for screw 3.
          ScrewOf(tied, id).holdAdditionalPlayTypes = {K::Rope};
          ScrewOf(tied, id).connectScrewId_Rope = 4 - id;
        }
      }
      const std::vector<std::string> faults = FindFaults(tied);
      // Only the length fault is asked about. The 4.5 just separates the two tried values and is
      // not the limit itself.
      EXPECT_EQ(std::ranges::any_of(faults, [](const std::string& f) { return f.find("too long") != f.npos; }),
                x > 4.5f)
          << (chained ? "chain " : "rope ") << x << ": " << testing::PrintToString(faults);
    }
  }
}

TEST(ScrewLevelRules, AFullBufferOfScrewsThatFitNoBoxLosesThoughAFittingScrewIsStillOnTheBoard) {
  const LevelDataNew level = Small();
  const Board board = MakeBoard(level);
  levels::screw::Play play(board);
  const int yellow = board.IndexOf(2);
  const int covered = board.IndexOf(3);
  EXPECT_EQ(std::ranges::count(play.Takeable(), covered), 0) << "under the small panel";
  // The open box is the colour 0 one, so yellow screw 2 goes to the buffer and takes the first of
  // its two holes. Screw 4 then takes the second, which ends the play.
  EXPECT_EQ(play.Take(yellow), Ending::Playing);
  EXPECT_EQ(play.Take(board.IndexOf(4)), Ending::BufferFull)
      << "green screw 1 could still go in, but the buffer is full";

  levels::screw::Play won(board);
  // Screw 1 goes into the green box and 4 into the buffer, which uncovers 3. Screw 3 fills the
  // green box, the yellow one follows and draws 4 from the buffer, and 2 fills it.
  for (const int id : {1, 4, 3, 2}) won.Take(board.IndexOf(id));
  EXPECT_EQ(won.Status(), Ending::Won) << "screw 4 waited in the buffer for the yellow box";
  const auto taps = levels::screw::Solve(board);
  ASSERT_TRUE(taps);
  levels::screw::Play replayed(board);
  // The solver's taps are board indexes already, so they go to Take without IndexOf.
  for (const int tap : *taps) replayed.Take(tap);
  EXPECT_EQ(replayed.Status(), Ending::Won);
}

TEST(ScrewLevelRules, ObstaclesHoldTheirScrewsAsInTheGame) {
  using K = EAdditionalPlayType;
  LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 3), Box(1, 3)}};
  std::vector<ScrewData> row;
  // Ids start at 1 and the row at 0, so row[0] is screw 1. The screws stand at x -5, -3 and so on
  // to 5, with 1 to 3 in colour 0 and 4 to 6 in colour 1.
  for (int i = 1; i <= 6; ++i) row.push_back(Screw(i, 0, i <= 3 ? 0 : 1, -7.0f + 2 * i, 0));
  row[0].holdAdditionalPlayTypes = {K::Lock};
  row[0].connectScrewId_Lock2Key = 6;
  row[5].holdAdditionalPlayTypes = {K::LockKey};
  row[5].connectScrewId_Key2Lock = 1;
  row[1].holdAdditionalPlayTypes = {K::SwapRope};
  row[1].connectScrewId_SwapRope = 4;
  row[3].holdAdditionalPlayTypes = {K::SwapRope};
  row[3].connectScrewId_SwapRope = 2;
  row[2].holdAdditionalPlayTypes = {K::Ice};
  level.layerDatas.push_back({.layerIndex = 0, .panelDatas = {Panel(1, 0, 0, 0, 6, 1, row)}});
  // An unsound link would make the play below meaningless, so the test stops here on any fault.
  ASSERT_EQ(FindFaults(level), std::vector<std::string>{});
  const Board board = MakeBoard(level);
  levels::screw::Play play(board);
  // Asks play anew at each call, so the answer follows the takes made in between.
  const auto takeable = [&](int id) { return std::ranges::count(play.Takeable(), board.IndexOf(id)) == 1; };
  EXPECT_FALSE(takeable(1)) << "locked";
  EXPECT_FALSE(takeable(3)) << "iced";
  play.Take(board.IndexOf(6));  // The key: the lock opens, and the swap pair trades colours.
  EXPECT_TRUE(takeable(1));
  EXPECT_TRUE(play.FitsBox(board.IndexOf(4))) << "screw 4 now holds screw 2's green";
  EXPECT_FALSE(play.FitsBox(board.IndexOf(2)));
  // The third crack needs three takes, and these two follow that of screw 6. The five empty holes
  // leave room for 6 and 5, whose colour 1 box is not open yet.
  play.Take(board.IndexOf(5));
  play.Take(board.IndexOf(1));
  EXPECT_TRUE(takeable(3)) << "cracked three times";
}

TEST(ScrewLevelRules, ASwapPairTradesItsObstaclesWithItsHeadsAsInTheGame) {
  using K = EAdditionalPlayType;
  LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 3), Box(1, 3)}};
  std::vector<ScrewData> row;
  for (int i = 1; i <= 6; ++i) row.push_back(Screw(i, 0, i <= 3 ? 0 : 1, -7.0f + 2 * i, 0));
  // Only one half of the pair carries ice, so it can be seen which screw holds it after the trade.
  row[1].holdAdditionalPlayTypes = {K::SwapRope, K::Ice};
  row[1].connectScrewId_SwapRope = 4;
  row[3].holdAdditionalPlayTypes = {K::SwapRope};
  row[3].connectScrewId_SwapRope = 2;
  level.layerDatas.push_back({.layerIndex = 0, .panelDatas = {Panel(1, 0, 0, 0, 6, 1, row)}});
  const Board board = MakeBoard(level);
  levels::screw::Play play(board);
  const auto takeable = [&](int id) { return std::ranges::count(play.Takeable(), board.IndexOf(id)) == 1; };
  EXPECT_FALSE(takeable(2));
  EXPECT_TRUE(takeable(4));
  // Screw 6 is outside the pair: any take makes the pair trade, not just one of its own screws.
  play.Take(board.IndexOf(6));
  EXPECT_TRUE(takeable(2));
  EXPECT_FALSE(takeable(4)) << "the ice, cracked once, went over with the heads";
  EXPECT_TRUE(play.FitsBox(board.IndexOf(4)));
}

TEST(ScrewLevelRules, AKeyOrALinkOpensItsLockOnTheScrewOfASwapPairThatHoldsItNowAsInTheGame) {
  for (const TradedLock& c : TradedLocks()) {
    const Board board = MakeBoard(LockedSwapPair(c));
    levels::screw::Play play(board);
    // These cases put one more take before that of screw 3, so the lock or its opener has changed
    // screws by then. The result must be the same either way.
    if (c.tradedBefore) play.Take(board.IndexOf(4));
    play.Take(board.IndexOf(3));
    const auto takeable = [&](int id) { return std::ranges::count(play.Takeable(), board.IndexOf(id)) == 1; };
    EXPECT_TRUE(takeable(1)) << c.what;
    EXPECT_TRUE(takeable(2)) << c.what;
  }
}

TEST(ScrewLevelSketches, ADealtLevelKeepsTheRulesAndIsWonAndBadSketchesSayWhere) {
  levels::screw::Outlines outlines;
  levels::screw::ReadOutlines("shape bar -3,-0.8 3,-0.8 3,0.8 -3,0.8 | -2,0 0,0 2,0\n", outlines);
  levels::screw::LevelList list;
  // The outline has three holes, so the five bars give 15 screws, and the numbers up to 14 in the
  // obstacle line all exist.
  levels::screw::ReadLevelSketches(R"(level 1 holes=4 box=3 colors=3 heads=2 ready=70 seed=3 hard=1
  0: bar 0,3 | bar 0,0 | bar 0,-3
  1: bar -2,1.5 30 | bar 2,-1.5 -30
  lock 2<13   ice 14   rope 10-12
  groupB holes=5 seed=8
loop 1-1
)",
                                   list);
  const auto packed = levels::screw::PackLevelList(list, outlines);
  ASSERT_EQ(packed.rows.size(), 1u);
  const TableLevelConfig& row = packed.rows[0];
  EXPECT_EQ(row.difficultyLevel, 2);
  EXPECT_EQ(row.dynamicTrigger_num, (std::vector{2, 4}));
  EXPECT_EQ(row.LevelID_IOS_GroupB, levels::screw::GroupBFileId(1));
  // One file for the level, one for each of the triggers 2 and 4, and one for groupB.
  ASSERT_EQ(packed.files.size(), 4u) << "the level, two easier deals and the second group's";
  for (const auto& [id, file] : packed.files) {
    EXPECT_EQ(FindFaults(file), std::vector<std::string>{}) << id;
    // Keeping the rules does not prove that a level can be won, so each file is solved as well.
    EXPECT_TRUE(levels::screw::Solve(MakeBoard(file))) << id;
  }
  // The deal for trigger 4 has two empty holes more than the sketch's holes=4.
  EXPECT_EQ(packed.files.at(levels::screw::EasierFileId(1, 4)).emptyHoleInitCount, 6);
  ASSERT_EQ(packed.loop.size(), 1u);

  const std::pair<const char*, int> broken[] = {
      {"level 1 fast=1\n", 1},
      {"level 1\n  0: nothing 0,0\n", 1},
      {"level 1\n  0: bar 0,0\n  ice 9\n", 1},
      {"level 1\nlevel 3\n", 2},
      {"  0: bar 0,0\n", 1},
  };
  for (const auto& [text, line] : broken) {
    levels::screw::LevelList bad;
    try {
      // Either call may throw, so both stand in the try, and the failure after them is reached
      // only when neither does.
      levels::screw::ReadLevelSketches(text, bad);
      levels::screw::PackLevelList(bad, outlines);
      ADD_FAILURE() << "took: " << text;
    } catch (const levels::SourceError& error) {
      EXPECT_EQ(error.line, line) << text;
    }
  }
}

// The levels that teach an obstacle and a level of the loop, as the checker plays them: solved, then won by taps.
TEST(ScrewPackedLevels, TheTeachingLevelsAndALoopLevelAreWonByTheSolversTaps) {
  Driver game{{.server = false}};
  game.StartInterface();
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  ASSERT_NE(configs, nullptr);
  const auto rows = configs->GetTables<TableLevelConfig>();
  ASSERT_TRUE(rows);
  EXPECT_GE(rows->size(), 100u);
  const auto loop = configs->GetTables<TableLoop>();
  ASSERT_TRUE(loop);
  EXPECT_GE(loop->size(), 20u);
  std::vector<int> teaching;
  for (const auto& row : *rows)
    if (row->Level_teach == 1) teaching.push_back(row->id);
  EXPECT_EQ(teaching.size(), 7u);
  // Relies on the rows being in ascending order, as last + 1 below has to lie past them all.
  const int last = rows->back()->id;
  for (const int level : teaching) {
    // A teaching row's id serves as its file id too.
    const auto survey = levels::screw::SurveyFile(level, LoadLevelData(level), 0);
    ASSERT_TRUE(survey.solution) << level;
    const ScrewReplay replay = ReplayScrewLevel(game, level, *survey.solution);
    EXPECT_TRUE(replay.won) << level << ": " << replay.failure;
  }
  // The first level past the rows plays the loop's first.
  const int looped = loop->front()->LevelID;
  const auto survey = levels::screw::SurveyFile(looped, LoadLevelData(looped), 0);
  ASSERT_TRUE(survey.solution);
  // The solution comes from the loop's file, but the game is asked for the level number that leads
  // to it.
  const ScrewReplay replay = ReplayScrewLevel(game, last + 1, *survey.solution);
  EXPECT_TRUE(replay.won) << replay.failure;
}

// No two panel colours that a level may show together can be taken for each other: those of each of its files, and
// every kind of panel on a level that repaints itself when it is played again.
TEST(ScrewPackedLevels, ThePanelColoursALevelShowsTogetherAreClearlyApart) {
  constexpr float kApart = 30;
  Driver game{{.server = false}};
  game.StartInterface();
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  ASSERT_NE(configs, nullptr);
  const auto rows = configs->GetTables<TableLevelConfig>();
  const auto kinds = configs->GetTables<TablePanelColorCfg>();
  ASSERT_TRUE(rows && kinds);
  ASSERT_EQ(kinds->size(), 10u);
  int sets = 0;
  for (const auto& row : *rows) {
    // Collects the files a row can lead to in either group, the easier deals included.
    std::vector<int> files = {row->LevelID_Android, row->LevelID_Android_GroupB};
    files.insert(files.end(), row->dynamicLevelId.begin(), row->dynamicLevelId.end());
    files.insert(files.end(), row->dynamicLevelId_GroupB.begin(), row->dynamicLevelId_GroupB.end());
    for (const int file : files) {
      // Zero or less stands for no file.
      if (file <= 0) continue;
      const auto level = LoadLevelData(file);
      ASSERT_TRUE(level) << "file " << file;
      // A set keeps each kind once and in order, so the loops below meet each pair once and never
      // compare a kind with itself.
      std::set<int> shown;
      for (const auto& layer : level->layerDatas)
        for (const auto& panel : layer.panelDatas) shown.insert(panel.colorType);
      // A repainted level may show any kind, so all ten are compared, which makes 45 pairs.
      if (row->randomTrigger > 0 || row->randomTrigger_GroupB > 0)
        for (const auto& kind : *kinds) shown.insert(kind->id);
      ++sets;
      for (auto a = shown.begin(); a != shown.end(); ++a)
        for (auto b = std::next(a); b != shown.end(); ++b)
          EXPECT_GE(LookApart(PanelColorsOf(*a).panel, PanelColorsOf(*b).panel), kApart)
              << "level " << row->id << ", file " << file << ": kinds " << *a << " and " << *b;
    }
  }
  // Guards against a pass with next to nothing compared.
  EXPECT_GE(sets, 100);
}

}  // namespace
}  // namespace velmora::ScrewScripts

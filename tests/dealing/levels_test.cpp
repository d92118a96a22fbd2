/*
 * Follows a level from its line of text to a board that can be cleared: reading the list, finding
 * faults in a layout, solving a board and playing it greedily. LayoutOf turns nested integer lists
 * into a layout, and Piles goes on from there to a real board model whose faces are set by hand.
 * The last test leaves made-up data for the shipped levels, so it loads the configs first.
 */
#include <gmock/gmock.h>

#include "configs/m3_config_manager.h"
#include "game/tile/board/board_model.h"
#include "levels/check.h"
#include "levels/greedy_player.h"
#include "levels/level_list.h"
#include "levels/solver.h"
#include "levels/validator.h"
#include "support/content_test.h"

namespace velmora::levels {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Layers = std::vector<std::vector<std::vector<int>>>;

// An entry is x and y, optionally followed by a third number and the card kind as the fourth.
M3LevelLayout LayoutOf(const Layers& layers) {
  M3LevelLayout layout;
  for (const auto& entries : layers) layout.l.push_back({entries});
  return layout;
}

// The cup drawing has three cells over two and is the only shape known here, so a line that names
// another one is a fault.
LevelTables Read(std::string_view list) {
  Shapes shapes;
  ReadShapes("cup\n  [][][]\n   [][]\n", shapes);
  LevelTables tables;
  ReadLevels(list, shapes, tables);
  return tables;
}

TEST(LevelList, BuildsLayersOnADrawingAndTrimsThemToTriples) {
  const LevelTables tables = Read("7 cup =x kinds=2\n7 cup =- kinds=2 time=60\n");
  // The five cells of the first layer need one more tile to make six, so the second layer is
  // trimmed to a single tile.
  const Layers::value_type shape{{-100, 50}, {0, 50}, {100, 50}, {-50, -50}, {50, -50}};
  EXPECT_EQ(tables.layouts.at(7).l[0].t, shape);
  EXPECT_THAT(tables.layouts.at(7).l[1].t, ElementsAre(ElementsAre(0, 0)));
  // Two lines with the same number make one level, and the second line's layout is reached through
  // layout2.
  ASSERT_EQ(tables.levels.size(), 1u);
  EXPECT_THAT(tables.layouts.at(tables.levels[0].layout2).l[1].t, ElementsAre(ElementsAre(0, -50)));
  EXPECT_EQ(tables.levels[0].time, 60);
}

TEST(LevelList, NamesTheLineOfAFault) {
  for (const char* bad : {"8 mug =x kinds=2", "8 cup =o kinds=2", "8 cup =x kind=2", "8 cup =x kinds=2 curtains=2",
                          "8 cup =x kinds=2 coins=4", "7 cup =x kinds=2"}) {
    try {
      Read(fmt::format("7 cup =x kinds=2\n9 cup =x kinds=2\n{}", bad));
      ADD_FAILURE() << bad;
    } catch (const SourceError& error) {
      EXPECT_EQ(error.line, 3) << bad;
    }
  }
}

TEST(Validator, FindsWhatTheGameTakesOnTrust) {
  const struct {
    Layers layers;
    std::string fault;
    int strategy = 8;
    std::string bonus = {};
  } cases[] = {
      {{{{0, 0}, {100, 0}}}, "triples"},
      {{{{0, 0}, {100, 0}, {360, 0}}}, "off the screen"},
      {{{{0, 0}, {100, 0}, {150, 50}}}, "overlaps"},
      {{{{0, 0, 0, 2}, {100, 0}}, {{100, 0}}}, "starts uncovered"},
      {{{{0, 0, 0, 4}, {100, 0, 0, 4}, {200, 0}}}, "twin"},
      {{{{0, 0, 0, 4}, {105, 0}, {210, 0}}}, "twin"},
      {{{{0, 100, 0, 600}, {100, 0}, {200, 0}, {300, 0}}}, "empty gift box"},
      {{{{0, 100, 0, 602}, {0, 0}}}, "without room"},
      {{{{0, 0, 0, 603}}}, "no room"},
      {{{{0, 100, 0, 603}}}, "strategy 6 or 8", 2},
      {{{{0, 0}, {100, 0}, {200, 0}}}, "from 0 to 5", 6, "101,3"},
      {{{{0, 0}, {100, 0}, {200, 0}}}, "2 bonus tiles", 2, "101,2"},
      {{{{0, 0}, {100, 0}, {200, 0}}}, "hold only 3", 2, "101,6"},
  };
  // One fault with the expected text is enough, so a case may break other rules too.
  for (const auto& [layers, fault, strategy, bonus] : cases) {
    TableDynamicDifficulty row;
    row.numberOfCards = 2;
    row.genStrategy = strategy;
    EXPECT_THAT(FindFaults(LayoutOf(layers), row, GenBonusLayerData::ParserBonusLayerData({1}, bonus)),
                testing::Contains(HasSubstr(fault)));
  }
}

// Each text is a pile, from the top down; a capital is behind a closed curtain.
M3ItemList Piles(const std::vector<std::string>& piles) {
  // Sixteen layers limit a text to sixteen letters; the longest here has twelve. Depth 0 goes to
  // the last layer, which is the top.
  Layers layers(16);
  std::vector<std::vector<int>> faces(layers.size());
  for (int pile = 0; pile < std::ssize(piles); ++pile) {
    for (size_t depth = 0; depth < piles[pile].size(); ++depth) {
      const char letter = piles[pile][depth];
      const auto card = std::isupper(letter) ? CardEnum::Curtain_Close : CardEnum::Normal;
      layers.rbegin()[depth].push_back({100 * pile, 0, 0, static_cast<int>(card)});
      faces.rbegin()[depth].push_back(std::tolower(letter));
    }
  }
  const BoardModel model(LayoutOf(layers));
  for (size_t layer = 0; layer < layers.size(); ++layer) {
    for (size_t i = 0; i < faces[layer].size(); ++i) model.layerList[layer]->itemList[i]->SetType(faces[layer][i]);
  }
  return model.AllItems();
}

TEST(Solver, KnowsTheTrayAndTheCurtains) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"abcabcabc"}, true}, {{"abcdabcdabcd"}, false}, {{"aaA"}, false}, {{"aa", "A"}, true}, {{"A", "A", "A"}, false},
  };
  RandomGenerator chance;
  for (const auto& [piles, solvable] : cases) {
    EXPECT_EQ(Solve(Piles(piles)).has_value(), solvable) << piles[0];
    // A single pile offers one tile at a time, so chance cannot change the greedy player's result.
    if (piles.size() == 1) EXPECT_EQ(GreedyPlayerWins(Piles(piles), chance), solvable) << piles[0];
  }
}

TEST(Solver, StartsFromTheTilesInTheTray) {
  const M3ItemList tiles = Piles({"a", "a", "a", "b", "b", "b"});
  tiles[0]->state = tiles[3]->state = tiles[4]->state = M3ItemState::InBanner;
  // The tray of four already holds a, b and b. Taking another a would fill it without a triple, so
  // the third b must come first, then the two remaining a: three taps.
  const auto taps = Solve(tiles, 4);
  ASSERT_TRUE(taps);
  EXPECT_EQ(taps->size(), 3u);
  EXPECT_EQ(taps->front(), tiles[5]);
}

using ShippedLevels = ContentTest;

TEST_F(ShippedLevels, AreValidAndCanBeCleared) {
  M3ConfigManager::Instance().InitConfigs();
  EXPECT_THAT(FindContentFaults(), IsEmpty());
  const std::vector<int> ids = AllLevelIds();
  // The survey takes one level in seven, starting with the first.
  for (size_t i = 0; i < ids.size(); i += 7) EXPECT_TRUE(SurveyLevel(ids[i], 1).passes) << ids[i];
}

}  // namespace
}  // namespace velmora::levels

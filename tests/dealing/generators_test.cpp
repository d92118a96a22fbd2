/*
 * Deals boards with each generator strategy and checks what has to hold for them, such as whole
 * triples, the order of taking, and how full the tray gets. DealOut seeds the random numbers,
 * builds a new board, lays the bonus tiles and runs the generator; the tests then look at the
 * board in model and at the returned result, which FullestTray can play through. Marks lays faces
 * by hand instead, to check golden tiles, collect items and the shuffle. The last tests turn
 * difficulty rows into the settings that the generators take.
 */
#include <gmock/gmock.h>

#include <map>
#include <numeric>

#include "engine/core/random.h"
#include "game/tile/board/board_model.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/dealing/generators/gen_map_layer.h"
#include "game/tile/dealing/generators/gen_map_simple.h"
#include "game/tile/dealing/shuffle_map_default.h"
#include "game/tile/dealing/tile_marks.h"
#include "levels/puzzle.h"

namespace velmora {
namespace {

using GenStrategyEnum::Default, GenStrategyEnum::FlowerDungeon, GenStrategyEnum::LayerRandom,
    GenStrategyEnum::LayerRandom2, GenStrategyEnum::LayerRandom2LockN, GenStrategyEnum::LayerRandomLockN,
    GenStrategyEnum::Simple, GenStrategyEnum::Simple_New;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAreArray;

// Checks that must hold for whatever deal comes up are repeated with the seeds 0 to 19.
constexpr int kSeeds = 20;

// Rows of tiles, each lying on the one before.
M3LevelLayout Rows(std::initializer_list<int> widths) {
  M3LevelLayout layout;
  for (const int width : widths) {
    M3LevelLayer& layer = layout.l.emplace_back();
    // Centres each row on 0. Three tiles lie at -100, 0 and 100 and two at -50 and 50, so in a row
    // that is one tile shorter each tile rests on two of the row below. The fourth number is the
    // card and the sixth the group, both set by tests later.
    for (int i = 0; i < width; ++i) layer.t.push_back({100 * i - 50 * (width - 1), 0, 0, 0, 0, 0});
  }
  return layout;
}

// Takes the layout by value, so calls can be nested and the caller's own layout stays as it was.
M3LevelLayout With(M3LevelLayout layout, int layer, int index, CardEnum card) {
  layout.l[layer].t[index][3] = static_cast<int>(card);
  return layout;
}

M3LevelLayout WithBox(M3LevelLayout layout, int children) {
  // 600 plus the number of children marks a box. It lies away from the row at 0, so no tile covers
  // it, and it comes last in the bottom layer, which moves the indices of all tiles above up by
  // one.
  layout.l[0].t.push_back({0, 300, 0, 600 + children});
  return layout;
}

// Tiles without a face are counted too, under -1.
std::map<int, int> CountFaces(const M3ItemList& tiles) {
  std::map<int, int> counts;
  for (const M3ItemPtr& tile : tiles) ++counts[tile->Type()];
  return counts;
}

std::vector<int> Faces(const M3ItemList& tiles) {
  std::vector<int> faces;
  for (const M3ItemPtr& tile : tiles) faces.push_back(tile->Type());
  return faces;
}

class Dealing : public testing::Test {
 protected:
  DealResult DealOut(GenStrategyEnum strategy, const M3LevelLayout& layout, int seed = 1) {
    // The seed comes first, so that everything random after it repeats. The board is built anew,
    // so no face is left from the deal before, and the bonus tiles have to be on it before the
    // generator runs.
    Random::Seed(seed);
    model = BoardModel(layout);
    GenBonusLayer(bonus, model.layerList);
    return GeneratorFor(strategy).GenMatch3Map(
        {model.layerList, model.leftItemList, model.topItemList, kinds, difficulty, mapTileRatio, coasting});
  }

  // The most tiles that stay in the tray when they are taken in that order, each of which has to be uncovered.
  int FullestTray(const M3ItemList& order) const {
    // The order must come from the latest deal: its tiles are looked up by pointer in the current
    // model, and a new deal replaces them all.
    const M3ItemList tiles = model.AllItems();
    const levels::Puzzle puzzle(tiles, 0);
    auto position = puzzle.Start();
    int fullest = 0;
    for (const M3ItemPtr& tile : order) {
      const int index = static_cast<int>(std::ranges::find(tiles, tile) - tiles.begin());
      EXPECT_TRUE(position.uncovered[index]) << tile->ID;
      puzzle.Take(position, index);
      // Read after the take, when a completed triple has already left the tray. Triples taken one
      // after another therefore peak at 2 and not at 3.
      fullest = std::max(fullest, position.trayCount);
    }
    EXPECT_TRUE(levels::Puzzle::IsWon(position));
    return fullest;
  }

  const M3LevelLayout tall = Rows({8, 7, 8, 7, 8, 7, 8, 7});
  // Tests change the fields from here on before they call DealOut. The fixture is made anew for
  // each test, so the changes do not carry over.
  GenDifficultyData difficulty = GenDifficultyData::CreateDefault(0);
  std::vector<int> kinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  GenBonusLayerData bonus;
  int mapTileRatio = 10;
  bool coasting = false;
  BoardModel model;
};

TEST_F(Dealing, EveryStrategyDealsWholeTriplesListsEachTileOnceAndLeavesBoxesBlank) {
  const M3LevelLayout layout = WithBox(Rows({7, 6, 5, 3}), 3);
  // They fill the top layer, so that fewer than five uncovered tiles are left for the default strategy to seed.
  bonus = GenBonusLayerData::ParserBonusLayerData({1, 2}, "101,3#201,0#7#201,3");
  difficulty.InitLayerSameData("2");
  for (const GenStrategyEnum strategy : EnumValues<GenStrategyEnum>()) {
    for (int seed = 0; seed < kSeeds; ++seed) {
      SCOPED_TRACE(fmt::format("{}, seed {}", EnumName(strategy), seed));
      DealOut(strategy, layout, seed);
      ASSERT_THAT(model.leftItemList, UnorderedElementsAreArray(model.AllItems()));
      std::map<int, int> counts = CountFaces(model.AllItems());
      // The box is the one tile without a face. Its count is set to 0 here, or it would fail the
      // check for whole triples below.
      EXPECT_EQ(std::exchange(counts[-1], 0), 1);
      for (const auto [face, count] : counts) EXPECT_EQ(count % 3, 0) << face;
      // The two Simple strategies leave no bonus faces on the board, the others keep all three of
      // each.
      const int kept = strategy == Simple || strategy == Simple_New ? 0 : 3;
      EXPECT_EQ(counts[101], kept);
      EXPECT_EQ(counts[201], kept);
    }
  }
}

TEST_F(Dealing, ASeedRepeatsADeal) {
  for (const GenStrategyEnum strategy : EnumValues<GenStrategyEnum>()) {
    // Returns the faces by value, since the next deal replaces the board they were read from.
    const auto deal = [&](int seed) { return DealOut(strategy, tall, seed), Faces(model.AllItems()); };
    EXPECT_EQ(deal(1), deal(1)) << EnumName(strategy);
    EXPECT_NE(deal(1), deal(2)) << EnumName(strategy);
  }
}

TEST_F(Dealing, OddInputsStillEnd) {
  mapTileRatio = difficulty.MapTileWeight = 0;
  for (const GenStrategyEnum strategy : {Simple, Simple_New}) {
    // The box is not part of the order, so six tiles are taken and not seven.
    EXPECT_EQ(DealOut(strategy, WithBox(Rows({3, 3}), 0)).takeOrder->size(), 6u);
    // A twin is tied to its right-hand neighbour, so with twins at 0 and 1 the middle tile belongs
    // to two pairs and all three hang together.
    const auto chain = With(With(Rows({3}), 0, 0, CardEnum::Twins), 0, 1, CardEnum::Twins);
    EXPECT_EQ(DealOut(strategy, chain).takeOrder->size(), 3u);
  }
  // With no kinds to deal, every strategy has to return and leave the tiles blank.
  kinds.clear();
  for (const GenStrategyEnum strategy : EnumValues<GenStrategyEnum>()) {
    DealOut(strategy, Rows({3}));
    EXPECT_THAT(Faces(model.leftItemList), ElementsAre(-1, -1, -1)) << EnumName(strategy);
  }
}

TEST_F(Dealing, TheSimulatedPlayWinsWithinTheSeatsOfItsAlgorithm) {
  // A single phase that starts at 0, so one algorithm deals the whole board.
  difficulty.AlgorithmStartPercent = {0};
  for (const auto [algorithm, fullest] : {std::pair{1, 2}, {2, 6}, {3, 7}, {4, 8}}) {
    difficulty.AlgorithmType = {algorithm};
    int seen = 0;
    for (int seed = 0; seed < kSeeds; ++seed)
      seen = std::max(seen, FullestTray(*DealOut(Simple_New, tall, seed).takeOrder));
    // Equality checks two things at once: no seed goes over the limit, and at least one reaches
    // it.
    EXPECT_EQ(seen, fullest) << algorithm;
  }
}

TEST_F(Dealing, PhasesGoByProgress) {
  const struct {
    std::vector<int> algorithms, starts;
    float percent;
    int algorithm;
  } cases[] = {
      {{1, 3}, {0, 30}, 30, 1}, {{1, 3}, {0, 30}, 30.1f, 3}, {{1, 3}, {10, 30}, 10, 2},
      {{1, 3}, {0}, 5, 2},      {{4}, {50}, 5, 4},           {{}, {}, 5, 2},
  };
  for (const auto& [algorithms, starts, percent, algorithm] : cases) {
    difficulty.AlgorithmType = algorithms;
    difficulty.AlgorithmStartPercent = starts;
    EXPECT_EQ(GenMapSimple_New::GetUseAlgorithmType(difficulty, percent), algorithm) << percent;
  }
}

TEST_F(Dealing, SimpleOpensWithReadyTriplesAndTrapsOnlyAPlayerWhoCoasts) {
  // 0.12 of the 60 tiles in tall is 7.2, and the order is expected to open with nine, which makes
  // three whole triples.
  difficulty.TileAlgorithm = 0.12f;
  difficulty.ReachedNineTime = 1;
  difficulty.ReachedEightTime = 2;

  const DealResult calm = DealOut(Simple, tall);
  const std::vector<int> faces = Faces(*calm.takeOrder);
  // Compares each tile with the first of its triple: 5 with 3, 8 with 6.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(faces[i], faces[i - i % 3]) << i;
  EXPECT_LE(FullestTray(*calm.takeOrder), 6);
  EXPECT_FALSE(calm.endsCoasting);

  // Seed, board and difficulty are the same as before, so only this flag can bring on the trap.
  // Afterwards the result says that the coasting is over.
  coasting = true;
  const DealResult trapped = DealOut(Simple, tall);
  EXPECT_EQ(trapped.reachedNineTime, 1);
  EXPECT_EQ(trapped.reachedEightTime, 2);
  EXPECT_TRUE(trapped.endsCoasting);
}

TEST_F(Dealing, SimpleTakesTwinsTogetherOnceBothAreUncovered) {
  for (int seed = 0; seed < kSeeds; ++seed) {
    // The twins are tiles 1 and 2 of the bottom row, and tile 5, alone on top, lies over 2. Tile 1
    // is open from the start but has to wait for its twin, so both come after 5.
    const M3ItemList order = *DealOut(Simple, With(Rows({5, 1}), 0, 1, CardEnum::Twins), seed).takeOrder;
    const auto placeOf = [&](int index) { return std::ranges::find(order, model.AllItems()[index]) - order.begin(); };
    EXPECT_EQ(std::abs(placeOf(1) - placeOf(2)), 1) << seed;
    EXPECT_GT(placeOf(1), placeOf(5)) << seed;
  }
}

TEST_F(Dealing, ATripleAndAPairLieOpenWhereTheStrategySaysSo) {
  kinds.resize(6);
  for (const GenStrategyEnum strategy : {Default, LayerRandomLockN, LayerRandom2LockN}) {
    // The top row covers all below it, so exactly five tiles are open: three of one face and two
    // of another.
    DealOut(strategy, Rows({6, 5, 6, 5, 6, 3, 5}));
    EXPECT_THAT(CountFaces(model.topItemList), testing::UnorderedElementsAre(Pair(testing::_, 3), Pair(testing::_, 2)))
        << EnumName(strategy);
  }
}

TEST_F(Dealing, LayersHoldFewKinds) {
  difficulty.InitLayerOfElements("4");
  for (const GenStrategyEnum strategy : {LayerRandom, LayerRandom2}) {
    DealOut(strategy, tall);
    EXPECT_EQ(CountFaces(model.topItemList).size(), 4u) << EnumName(strategy);
  }

  std::vector<GenMapLayer::Pile> piles{{1, 1, 1, 1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  // Twelve tiles in three piles make four each, so the pile of six gives one tile to each of the
  // others.
  GenMapLayer::AlignData(piles);
  EXPECT_THAT(piles, ElementsAre(ElementsAre(1, 1, 1, 1), ElementsAre(2, 2, 2, 1), ElementsAre(3, 3, 3, 1)));

  difficulty.InitLayerOfElements("1");
  // One kind to a layer: the bottom row is all 2 and the top row all 1.
  DealOut(GenStrategyEnum::Random, Rows({3, 3}));
  EXPECT_THAT(Faces(model.AllItems()), ElementsAre(2, 2, 2, 1, 1, 1));
  // Names the faces of each layer from the bottom up. The first list has two faces for three tiles
  // and starts over: 7, 8, 7.
  difficulty.InitLayerOfTiles("7,8#9");
  DealOut(LayerRandom, Rows({3, 3}));
  EXPECT_THAT(Faces(model.AllItems()), ElementsAre(7, 8, 7, 9, 9, 9));
}

TEST_F(Dealing, ADungeonGetsItsCountsGroupsAndTargetsOrElseARandomDeal) {
  M3LevelLayout layout = Rows({6, 9, 9});
  // Tiles with the same sixth number form a group and get one face. The six of the bottom row and
  // the nine of the middle row are such groups, and the top row is free.
  for (auto& entry : layout.l[0].t) entry[5] = 2;
  for (auto& entry : layout.l[1].t) entry[5] = 5;
  const auto deal = [&](std::vector<int> counts, int seed = 1) {
    // The size has to be read before the counts are moved away.
    difficulty.NumberOfCards = static_cast<int>(counts.size());
    difficulty.GenStrategyData = std::move(counts);
    return DealOut(FlowerDungeon, layout, seed).dungeon;
  };

  for (int seed = 0; seed < kSeeds; ++seed) {
    const DungeonTargets dungeon = deal({9, 9, 6}, seed).value();
    EXPECT_EQ(CountFaces(model.layerList[0]->itemList).size(), 1u);
    EXPECT_EQ(CountFaces(model.layerList[1]->itemList).size(), 1u);
    EXPECT_EQ(CountFaces(model.AllItems()), (std::map(dungeon.totals.begin(), dungeon.totals.end())));
    EXPECT_TRUE(std::ranges::is_sorted(dungeon.targets.Values(), std::greater()));
    // A target is made of whole triples and never asks for more tiles of a face than the board
    // has.
    for (const auto [face, count] : dungeon.targets) EXPECT_TRUE(count % 3 == 0 && count <= dungeon.totals.at(face));
  }
  // These counts add up to the 24 tiles, so a matching sum alone is not enough to get a dungeon
  // deal. The next ones fail by their sum, which is 27.
  EXPECT_FALSE(deal({3, 12, 9}));
  EXPECT_FALSE(deal({9, 9, 9}));
  // 0 and 2 hold no whole triple, so only two of the four counts can become targets.
  EXPECT_EQ(deal({12, 10, 0, 2})->targets.size(), 2u);
  kinds = {1};
  EXPECT_EQ(deal({9, 9, 6})->targets.size(), 1u);
}

class Marks : public testing::Test {
 protected:
  // Faces go to the tiles in the order of AllItems, from the bottom row up. There may be fewer
  // than tiles, and the rest then keep what they had, but not more.
  void Lay(const M3LevelLayout& layout, std::vector<int> faces) {
    model = BoardModel(layout);
    tiles = model.AllItems();
    for (size_t i = 0; i < faces.size(); ++i) tiles[i]->SetType(faces[i]);
  }

  // Takes a plain function pointer, so the lambdas passed in cannot capture anything.
  std::vector<int> Where(bool (*marked)(const M3Item&)) const {
    std::vector<int> indices;
    for (int i = 0; i < std::ssize(tiles); ++i) {
      if (marked(*tiles[i])) indices.push_back(i);
    }
    return indices;
  }

  BoardModel model;
  M3ItemList tiles;
};

TEST_F(Marks, GoldSkipsSpecialTilesAndTheLoneTriplesThatHaveOne) {
  // Face 1 has just one triple, and its tile 1 is special, so 0 to 2 are all left out. Face 2 has
  // six tiles and loses only the special one, 4. The first six that remain are 3 and 5 to 9.
  Lay(With(With(Rows({12}), 0, 1, CardEnum::Curtain_Open), 0, 4, CardEnum::Wrap), {1, 1, 1, 2, 2, 3, 2, 2, 2, 2, 3, 3});
  EXPECT_EQ(GenGoldenTileLucky::GenMatch3Golden(tiles, 6), 6);
  EXPECT_THAT(Where([](const M3Item& tile) { return tile.CurCardEnum == CardEnum::Gold; }),
              ElementsAre(3, 5, 6, 7, 8, 9));
}

TEST_F(Marks, CollectItemsGoOnCoveredTilesFirstAndNeverOnABox) {
  const auto isMarked = [](const M3Item& tile) { return tile.IsCollectCard; };
  // The bottom row has the indices 0 to 2, the box 3, and the two tiles on top 4 and 5. Three
  // marks fit on the covered tiles; of nine asked for, only five find a place.
  Lay(WithBox(Rows({3, 2}), 0), {});
  EXPECT_EQ(GenCollectTile::GenMatch3Collect(tiles, model.topItemList, 3, nullptr), 3);
  EXPECT_THAT(Where(isMarked), ElementsAre(0, 1, 2));
  EXPECT_EQ(GenCollectTile::GenMatch3Collect(tiles, model.topItemList, 9, nullptr), 5);
  EXPECT_THAT(Where(isMarked), ElementsAre(0, 1, 2, 4, 5));
}

TEST_F(Marks, AShuffleMovesOnlyPlainFacesAndBringsUpTheOneAskedFor) {
  const auto layout = With(With(Rows({8, 7, 8}), 0, 0, CardEnum::Twins), 0, 2, CardEnum::Wrap);
  // All faces differ, so any tile that moves shows.
  std::vector<int> faces(23);
  std::iota(faces.begin(), faces.end(), 1);
  for (int seed = 0; seed < kSeeds; ++seed) {
    Random::Seed(seed);
    Lay(layout, faces);
    tiles[3]->AddGoldCard(4);
    // The first five tiles have to stay: 0 and its twin 1, the wrapped 2, the golden 3, and 4,
    // which is handed over as an exception. Face 6 starts on tile 5 in the bottom row and has to
    // end up on an open tile.
    ShuffleMapDefault::Shuffle(6, tiles, model.topItemList, {tiles[4]});

    const std::vector<int> shuffled = Faces(tiles);
    EXPECT_THAT(std::span(shuffled).first(5), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(shuffled, UnorderedElementsAreArray(faces));
    EXPECT_NE(shuffled, faces);
    EXPECT_THAT(Faces(model.topItemList), testing::Contains(6));
  }
}

TEST(Difficulty, ARowIsReadForThePlayersTestGroup) {
  TableDynamicDifficulty row;
  row.genStrategy = 12;
  row.layerOfElementCount = "5,50#6,60#7";
  row.sameOfLayerElements = "3,4,5";
  row.tileAlgorithm = {50};
  row.tileAlgorithmB = {20};
  row.AlgorithmType = "1,2";

  const auto data = GenDifficultyData::Create(row);
  EXPECT_EQ(data.GenStrategy, Simple_New);
  // An entry without a second number takes the first for both, so "7" becomes 7, 7.
  EXPECT_EQ(data.LayerElements, (std::vector<LayerOfElements>{{5, 50}, {6, 60}, {7, 7}}));
  EXPECT_THAT(data.SameOfElements, ElementsAre(3, 4));
  EXPECT_THAT(data.AlgorithmType, ElementsAre(1, 2));
  // The column is in hundredths: 50 becomes 0.5, and the 20 of the B column becomes 0.2 once the
  // player is in test group 1.
  EXPECT_FLOAT_EQ(data.TileAlgorithm, 0.5f);

  GlobalABTest::Instance().LevelBarrierAbtestGroup = 1;
  EXPECT_FLOAT_EQ(GenDifficultyData::Create(row).TileAlgorithm, 0.2f);
  // The group is shared by the whole program, so it is put back for the tests that follow.
  GlobalABTest::Instance().LevelBarrierAbtestGroup = 0;
}

TEST(Difficulty, FailuresEaseALevel) {
  TableDynamicDifficulty row;
  row.tileAlgorithm = {50};
  row.algorithmAddition = {5};
  row.algorithmMaxLimit = {70};
  const LevelDiffLow rule{.failNum = 2, .perValue = 1, .maxTimes = 3};
  const struct {
    int failures;
    float ready;
    // The two results count differently. The ratio grows by 0.05 with each failure, from 0.45 at
    // none to 0.65 at four, and stops at the limit of 0.7. Steps come with every second failure,
    // so four and five both give 2, and nine would give 4 but is held at 3.
    int steps;
  } cases[] = {{0, 0.45f, 0}, {4, 0.65f, 2}, {5, 0.7f, 2}, {9, 0.7f, 3}};
  for (const auto [failures, ready, steps] : cases) {
    EXPECT_FLOAT_EQ(GenDifficultyData::CreateFallback(row, rule, failures).TileAlgorithm, ready) << failures;
    EXPECT_EQ(StepsEased(rule, failures, 0), steps) << failures;
  }
  // A third argument of -2 gives the full three steps without a single failure.
  EXPECT_EQ(StepsEased(rule, 0, -2), 3);
  // Without a rule, failures change nothing, and the row's own 50 stands.
  EXPECT_FLOAT_EQ(GenDifficultyData::CreateFallback(row, std::nullopt, 9).TileAlgorithm, 0.5f);
}

}  // namespace
}  // namespace velmora

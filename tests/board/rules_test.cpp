/*
 * Checks the rules of the board's model, the first-time steps and the node pools without playing a
 * level. Layouts are built directly or from sketches, and the model is then asked what covers
 * what. The model does not move tiles itself: a caller sets a tile's state and then tells the
 * model to uncover or cover what lies below. The pool tests watch which nodes are parked, handed
 * out again or destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drive/sketched_board.h"
#include "game/tile/board/first_time_steps.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/pools/simple_game_object_pool.h"
#include "services/scene/game_object_pool.h"
#include "support/content_test.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

TEST(BoardModel, NumbersTilesAndFilesGiftChildrenBelowTheirBox) {
  // An id is the layer times 1000 plus a running number, and the empty second layer keeps its
  // place, hence 3001. Cells read row, column, layer in steps of ten, counted from the margins 360
  // and 410: x -350 gives (-350 + 360) / 10 = 1. The entry with 602 has two children, filed in
  // rows 40 and 39 below its own 41.
  const BoardModel model({.l = {{.t = {{-350, 400}, {0, 0, 0, 602}, {100, 0, 0, 1}}}, {}, {.t = {{0, 300}}}}});
  std::vector<std::string> tiles;
  for (const M3ItemPtr& tile : model.AllItems()) tiles.push_back(std::to_string(tile->ID) + tile->Match3Space());
  EXPECT_THAT(tiles, ElementsAre("1001[81,1,0]", "1002[41,36,0]", "1003[40,36,0]", "1004[39,36,0]", "1005[41,46,0]",
                                 "3001[71,36,2]"));
  EXPECT_EQ(model.MaxLayoutXYZ(), Vec3Int(360, 410, 3));
  // A row outside the grid gives null.
  EXPECT_EQ(model.At(-9, 36, 0), nullptr);
}

TEST(BoardModel, RefusesALayoutThatItCannotBuild) {
  // In turn: a single number, a box so low that its second child would fall in row -1, a
  // coordinate far too large, and a huge number where 602 stood before.
  for (const std::vector<int>& entry : {std::vector{5}, {0, -100, 0, 602}, {2'000'000'000, 0}, {0, 0, 0, 90'000'000}}) {
    EXPECT_THROW(BoardModel({.l = {{.t = {entry}}}}), LayoutError) << entry.front();
  }
}

TEST(BoardModel, CoversWhatLiesLessThanATileAwayInALowerLayer) {
  // A tile is 100 wide. One in a higher layer covers when it is less than that away on both axes,
  // so 90 covers and 100 only touches.
  const struct {
    SketchedTile other;
    bool covered;
  } cases[] = {
      {{1, 90, 0}, true},
      {{1, 100, 0}, false},
      {{2, -90, -90}, true},
      {{1, 0, 100}, false},
      {{0, 50, 0}, false},
      {{1, 0, 50, "b", CardEnum::Gift}, true},
      {{1, 0, 50, "", CardEnum::Gift}, false},
  };
  for (const auto& [other, covered] : cases) {
    const BoardModel model(LayoutOf({{0, 0, 0}, other}));
    EXPECT_EQ(!model.AllItems()[0]->IsLight(), covered) << other.x << "," << other.y;
  }
}

TEST(BoardModel, UncoversATileWithTheLastOneOnItAndCoversItAgain) {
  BoardModel model(LayoutOf({{0, 0, 0}, {1, -50, 0}, {1, 50, 0}}));
  const M3ItemList tiles = model.AllItems();
  for (const int i : {1, 2}) {
    EXPECT_FALSE(tiles[0]->IsLight());
    // The state is set before the call, and the call takes the row before the column. Tile 0 stays
    // dark after the first round because the second tile still lies on it.
    tiles[i]->state = M3ItemState::InBanner;
    model.UncoverBelow(tiles[i]->itemInfo.spaceY, tiles[i]->itemInfo.spaceX, 1);
  }
  // An uncovered tile is added at the end, while tiles already taken stay listed.
  EXPECT_THAT(model.topItemList, ElementsAre(tiles[1], tiles[2], tiles[0]));

  model.CoverBelow(tiles[2]->itemInfo.spaceY, tiles[2]->itemInfo.spaceX, 1);
  EXPECT_FALSE(tiles[0]->IsLight());
  EXPECT_THAT(model.topItemList, ElementsAre(tiles[1], tiles[2]));
}

TEST(BoardModel, GluesATwinOnlyToTheTileExactlyOneWidthToItsRight) {
  for (const int x : {-100, 90, 100, 110}) {
    const BoardModel model(LayoutOf({{0, 0, 0, "a", CardEnum::Twins}, {0, x, 0}}));
    // The link is read from the right-hand tile back to its twin; a neighbour at -100 is on the
    // wrong side.
    EXPECT_EQ(model.AllItems()[1]->TwinsM3Item() == model.AllItems()[0], x == 100) << x;
  }
}

TEST(FirstTimeSteps, FollowsTheFirstFifteenLevels) {
  using namespace FirstTimeSteps;
  using enum GameEventType;
  EXPECT_EQ(Click(1, 1), GameEventFteLevel1Firstmove);
  EXPECT_EQ(Match(1, false, 1), GameEventFteLevel1Remove);
  EXPECT_EQ(Match(4, false, 5), GameEventFteLevel4Remove10);
  EXPECT_EQ(Match(7, true, 10), GameEventFteLevel7Remove10B);

  // The events are found by name, so a slip in one would silently drop it.
  int steps = 0;
  // Goes beyond both ends, to level 0 and up to level 20, so a step given outside the first
  // fifteen levels would raise the sum above 77.
  for (int level = 0; level <= 20; ++level) {
    for (const auto step : {Enter(level), Victory(level), BackHome(level), Continue(level)}) steps += step.has_value();
    for (int n = 1; n <= 12; ++n) {
      for (const auto step : {Click(level, n), Match(level, false, n), Match(level, true, n)})
        steps += step.has_value();
    }
  }
  EXPECT_EQ(steps, 15 + 15 + 5 + 3 + 1 + 38);
}

class Pools : public ContentTest {};

TEST_F(Pools, GrowByTwoAndTakeEachNodeBackOnce) {
  GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
  GameObjectPool& pool = pools.GetGameObjectPool(M3Const::kM3LayerPrefabPath, 0);
  const Ref<Node> node = pool.SpawnObject();
  // The pool made two nodes and handed out one. Recycling the same node twice must not file it
  // twice, or two later callers would share it.
  EXPECT_EQ(pool.FreeCount(), 1);
  pools.RecycleGameObject(node);
  pools.RecycleGameObject(node);
  EXPECT_EQ(pool.FreeCount(), 2);
  EXPECT_FALSE(node->ActiveSelf());

  // Two free nodes serve the first two calls, and growing by two twice serves the other three,
  // which makes six nodes in all.
  for (int i = 0; i < 5; ++i) pool.SpawnObject();
  pools.RecycleAllSpawnedObjects();
  EXPECT_EQ(pool.FreeCount(), 6);
  EXPECT_FALSE(pools.SpawnGameObject("Prefabs/Match/Nothing"));
}

TEST_F(Pools, TheSimpleOneParksWhileEitherLimitAllows) {
  SimpleGameObjectPool pool(Node::Create("Root"));
  pool.SetCapacity(1, 3);
  const std::vector nodes{pool.Create(), pool.Create(), pool.Create(), pool.Create()};
  std::vector<bool> destroyed;
  for (const Ref<Node>& node : nodes) destroyed.push_back(pool.Release(node));
  // Release tells whether the node was destroyed. The first is parked because none is yet. The
  // next two find one parked and four, then three, nodes in existence, so they go; the fourth
  // finds two, fewer than three, and is parked.
  EXPECT_THAT(destroyed, ElementsAre(false, true, true, false));

  // The node parked last is handed out first. After ClearAll the pool no longer takes it back.
  const Ref<Node> reused = pool.Create();
  EXPECT_EQ(reused, nodes[3]);
  pool.ClearAll();
  EXPECT_TRUE(pool.Release(reused));
}

}  // namespace

}  // namespace velmora

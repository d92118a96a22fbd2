/*
 * Plays whole levels of the tile board through the driven game, with small sketches in place of
 * real levels. A test opens a sketch, takes tiles by index or sends board events, lets the board
 * come to rest, and then reads the tray, the tiles and the counters that the sketched level keeps.
 * Helpers that wait give a settled board, while bare taps and events leave animations running for
 * the tests about overlapping moves. The board manager is shared by the whole process, and the
 * list of tiles belongs to the level that was last settled.
 */
#include <gtest/gtest.h>

#include <optional>

#include "drive/sketched_board.h"
#include "drive/tile_play.h"
#include "engine/core/log.h"
#include "framework/settings/file_path_tools.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_gold.h"
#include "game/tile/tiles/m3_item_view.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;
using enum CardEnum;

class Board : public EngineTest {
 protected:
  // The host is kept only after StartInterface has wired the game, since before that there is none
  // of the game's to keep. Members are destroyed in reverse order, so the host is put back while
  // the game still exists.
  Board() {
    game.StartInterface();
    keptHost.emplace(boardHost);
  }

  // `adjust` runs after the sketch is opened but before the board is stepped, so coins, area, gold
  // or a dungeon are set by the time the level is built.
  void Open(BoardSketch sketch, const std::function<void()>& adjust = [] {}) {
    level = &SketchedBoard::Open(std::move(sketch));
    adjust();
    Settle();
  }

  // Takes the list of tiles anew. A replay builds other tiles, so `tiles` points at those of the
  // old level until this is called again.
  void Settle() {
    WaitForBoard(game);
    tiles = Manager().Model().AllItems();
  }

  // Tiles are numbered layer by layer, and a gift box's children follow it.
  void Take(std::initializer_list<int> indices) {
    for (const int index : indices) TakeTile(game, tiles[index]);
    WaitForBoard(game);
  }

  // Sends the event and waits until its effects are over. Tests that need the board still moving
  // call SendBoardEvent directly.
  void Send(std::string_view event, const Game::EventData& data = {}) {
    SendBoardEvent(event, data);
    game.Step();
    WaitForBoard(game);
  }

  static M3GameManager& Manager() { return M3GameManager::Instance(); }
  Vec3 PlaceOf(int index) { return tiles[index]->itemView->OwnNode().Position(); }

  // The faces in seat order, with type 1 as 'a', so types 1, 1, 2 read "aab".
  static std::string Tray() {
    std::string faces;
    for (const M3ItemPtr& tile : Manager().CollectionBanner()->Items())
      faces += static_cast<char>('a' + tile->Type() - 1);
    return faces;
  }

  Driver game{{.server = false}};
  // The game's own host, which the port holds once the game is wired, comes back for the tests after each: their
  // levels would otherwise play its sketch.
  std::optional<KeptPort<BoardHost>> keptHost;
  // Not owned; points at the sketch opened last.
  SketchedBoard* level = nullptr;
  M3ItemList tiles;
};

TEST_F(Board, SeatsTilesByKindMatchesThreeAndIsWonWhenEmpty) {
  Open(InRows("ababab"));
  // A tile is seated next to its own kind: the third take, an a, goes before the b. The fifth
  // completes aaa, which vanishes and leaves bb.
  const char* trays[] = {"a", "ab", "aab", "aabb", "bb", ""};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(level->wins, 0);
    Take({i});
    EXPECT_EQ(Tray(), trays[i]);
    // Seven seats one unit apart run from -3 to 3. Tile 1, the first b, is in the third seat of
    // "aab", at -1, and moves to the first, at -3, once the triple has gone.
    if (i == 2) EXPECT_FLOAT_EQ(PlaceOf(1).x, -1);
    if (i == 4) EXPECT_FLOAT_EQ(PlaceOf(1).x, -3);
  }
  EXPECT_EQ(level->wins, 1);
  // The one life is taken when the level starts.
  EXPECT_EQ(level->livesSpent, 1);
}

// Tiles may still be on their way when the level is left.
TEST_F(Board, OnceLeftItHearsTheLastTriplesAndUndosWithoutJudgingThem) {
  Open(InRows("aaab"));
  // A copy, so that the three tiles outlive the board that is cleared next.
  const M3ItemList triple(tiles.begin(), tiles.begin() + 3);
  Manager().Clear();
  SendBoardEvent(M3_ITEM_CRASH, {.Data = triple});
  SendBoardEvent(M3_ITEM_SUPER_BACK_FINISHED);
  game.Step();
  EXPECT_EQ(level->wins, 0);
}

// The shuffle's animation calls the board in play, and the level events of another board reach every board.
TEST_F(Board, OnceLeftItNeitherShufflesNorStartsALevel) {
  Open(InRows("aab"));
  Manager().Clear();
  Manager().Shuffle();
  Manager().OnShuffleFinished();
  for (const std::string_view event : {M3_PLAY_SECONDS_LEVEL, M3_PLAY_NEXT_LEVEL, M3_PLAY_TARGET_LEVEL,
                                       M3_REPLAY_CURR_LEVEL, M3_REFRESH_CURR_LEVEL, M3_COLLECTION_EFFECT_SHOW}) {
    SendBoardEvent(event);
  }
  game.Wait(1);
  EXPECT_EQ(level->shuffles, 0);
  EXPECT_EQ(level->livesSpent, 1);
  EXPECT_FALSE(UIRoot::Instance().IsInputDisable());
}

TEST_F(Board, KeepsUpWithTapsFasterThanTheTilesFly) {
  Open(InRows("abcabcabcaaa"));
  // Twelve taps without a pause. The seventh fills the tray as aabbcc plus a, so the triple has to
  // count before the full tray does, or a revive would be offered.
  for (const M3ItemPtr& tile : tiles) TapTile(game, *tile);
  WaitForBoard(game);
  EXPECT_EQ(level->wins, 1);
  EXPECT_EQ(level->revivesOffered, 0);
}

TEST_F(Board, OffersOneReviveForAFullTrayUnlessASeatIsAdded) {
  Open(InRows("abcdefghi"));
  // Makes eight seats. Seven different tiles then no longer fill the tray, and the row starts at
  // -3.5 instead of -3.
  Send(M3_ADD_A_SEAT);
  game.Wait(0.5);
  Take({0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(level->revivesOffered, 0);
  EXPECT_FLOAT_EQ(PlaceOf(0).x, -3.5f);
  Take({7});
  // The tray is full, so the ninth tile must stay on the board, and the wait gives a second offer
  // time to appear.
  TapTile(game, *tiles[8]);
  game.Wait(2);
  EXPECT_EQ(Tray(), "abcdefgh");
  EXPECT_EQ(level->revivesOffered, 1);

  // A replay costs another life and takes the added seat away again.
  Send(M3_REPLAY_CURR_LEVEL);
  EXPECT_EQ(Manager().CollectionBanner()->Capacity(), 7);
  EXPECT_EQ(level->livesSpent, 2);
}

TEST_F(Board, RefusesABadLayoutWithoutTakingALifeOrBlockingTouches) {
  Open(InRows("aaa"));
  // A missing layout, and one whose single entry has one number where a tile needs two.
  for (const auto& layout :
       {std::shared_ptr<M3LevelLayout>(), std::make_shared<M3LevelLayout>(M3LevelLayout{{{{{5}}}}})}) {
    level->layout = layout;
    Send(M3_REPLAY_CURR_LEVEL);
    // Still the life from opening the good level: the layout is checked before a life is taken.
    EXPECT_EQ(level->livesSpent, 1);
    EXPECT_FALSE(UIRoot::Instance().IsInputDisable());
  }
}

TEST_F(Board, EndsOnceAsSoonAsItsCoinsAreGathered) {
  Open(InRows("$$aa$abbb"), [&] { level->targets.coins = 3; });
  Take({0, 1, 2, 3});
  // This is the third coin and ends the level. The next tap, on what would be the third a, comes
  // at once and must not win it a second time.
  TapTile(game, *tiles[4]);
  TapTile(game, *tiles[5]);
  game.Wait(2);
  EXPECT_EQ(Manager().CurCoinCount, 3);
  EXPECT_EQ(level->wins, 1);
}

TEST_F(Board, BackReturnsATileToItsPlaceOnAScaledBoard) {
  // Tiles at 0 and 300 span four tile widths, which an area eight wide shows at scale 2. Tile 2
  // lies 50 from tile 0 and covers it, but is far from tile 1.
  Open({{0, 0, 0, "a"}, {0, 300, 0, "b"}, {1, 50, 0, "c"}}, [&] { level->area = Rect{-4, -2, 8, 8}; });
  EXPECT_FLOAT_EQ(Manager().GetLayoutRootScale(), 2);
  const Vec3 place = PlaceOf(2);
  Take({2});
  EXPECT_TRUE(tiles[0]->CanSelect());
  // In the tray a tile has its normal size, whatever the scale of the board, so undoing has to
  // restore both place and scale.
  EXPECT_NEAR(tiles[2]->itemView->OwnNode().WorldScale().x, 1, 0.05);

  Send(M3_BACK_STEP);
  EXPECT_LT(Distance(PlaceOf(2), place), 0.001f);
  EXPECT_FALSE(tiles[0]->CanSelect());
  Take({2});
}

TEST_F(Board, SuperBackPilesTilesUpAlsoWhileTheyStillSlide) {
  Open(InRows("aabcdaefg"));
  Take({0, 1, 2, 3, 4});
  // The third a clears the triple, and b, c and d start sliding to the left. The next event
  // arrives during that slide, as the assertion makes sure.
  TakeTile(game, tiles[5]);
  ASSERT_TRUE(tiles[2]->itemView->IsFlying());
  Send(M3_SUPER_BACK_STEP);
  EXPECT_EQ(Tray(), "");

  // The second super back lays e on top of b, which had been put down first, so tile 2 is covered
  // until tile 6 is taken.
  Take({6});
  Send(M3_SUPER_BACK_STEP);
  EXPECT_FALSE(tiles[2]->CanSelect());
  Take({6, 2});
  // Tiles that a super back has put down cannot be undone: b stays seated and the list of
  // operations is empty.
  Send(M3_BACK_STEP);
  EXPECT_EQ(tiles[2]->state, M3ItemState::InCollection);
  EXPECT_TRUE(Manager().CollectionBanner()->OperationList().empty());
}

TEST_F(Board, ShuffleBringsEveryTileHomeAndIsDroppedWithItsLevel) {
  Open({{0, 0, 0, "a"}, {0, 200, 0, "b"}, {0, -200, 0, "b"}, {1, 50, 0, "c"}});
  Take({1, 2});
  const Vec3 covered = PlaceOf(0);
  // Sends one tile back, the last one taken, and shuffles after it. The other b stays in the tray,
  // so taking tile 2 makes the pair again.
  Send(M3_SUPER_BACK_STEP, {.Integer = 1, .Boolean = true});
  EXPECT_EQ(level->shuffles, 1);
  EXPECT_LT(Distance(PlaceOf(0), covered), 0.001f);
  EXPECT_TRUE(tiles[0]->itemView->MaskOn());
  Take({2});
  EXPECT_EQ(Tray(), "bb");

  // Starts a shuffle and replays the level half a second into it. The counter stays at 1 because
  // the interrupted shuffle never finishes.
  SendBoardEvent(M3_REFRESH_CURR_LEVEL);
  game.Wait(0.5);
  Send(M3_REPLAY_CURR_LEVEL);
  EXPECT_EQ(level->shuffles, 1);
}

TEST_F(Board, ShufflesWhereItLiesWhenThePathIsMissing) {
  Open(InRows("abc"));
  // Asserted because with the bundle still in place the test would only repeat the ordinary
  // shuffle.
  ASSERT_TRUE(std::filesystem::remove(FilePathTools::GetBundleLoadPath("prefabs/path.ab")));
  Send(M3_REFRESH_CURR_LEVEL);
  EXPECT_EQ(level->shuffles, 1);
  EXPECT_FALSE(UIRoot::Instance().IsInputDisable());
}

TEST_F(Board, TakesAndReturnsAGluedPairTogetherOnceBothAreFree) {
  // Tile 1, at 100, is glued to tile 0. Tile 2, at 150, covers only tile 1, but that holds back
  // both.
  Open({{0, 0, 0, "a", Twins}, {0, 100, 0, "b"}, {1, 150, 0, "c"}});
  const Vec3 place = PlaceOf(1);
  TapTile(game, *tiles[0]);
  game.Wait(1);
  EXPECT_EQ(Tray(), "");
  EXPECT_LT(Distance(PlaceOf(1), place), 0.001f);

  Take({2, 1});
  // One tap on tile 1 seats a and b together. After the undo the pair is no longer glued, so the
  // next tap brings b alone and the tray reads "cb".
  EXPECT_EQ(Tray(), "cab");
  Send(M3_BACK_STEP);
  game.Wait(4);
  Take({1});
  EXPECT_EQ(Tray(), "cb");
}

TEST_F(Board, UncoveringFreesAWrappedTileAndDelaysACurtain) {
  Open({{0, 0, 0, "a", Wrap}, {0, 100, 0, "b", Curtain_Open}, {0, 300, 0, "c", Curtain_Open}, {1, 50, 0, "d"}});
  // Each take turns the curtains that lie free. Tile 2 closes now and refuses the tap, while tile
  // 1, uncovered by this very take, waits for the next one. Taking tile 0 closes tile 1 and opens
  // tile 2.
  Take({3});
  EXPECT_EQ(tiles[1]->CurCardEnum, Curtain_Open);
  TapTile(game, *tiles[2]);
  Take({0});
  EXPECT_EQ(Tray(), "da");
  EXPECT_EQ(tiles[1]->CurCardEnum, Curtain_Close);
  EXPECT_EQ(tiles[2]->CurCardEnum, Curtain_Open);
}

TEST_F(Board, OffersOneReviveWhenOnlyClosedCurtainsAreLeft) {
  // The last take is a triple on the last seat, and an empty gift box is no move.
  BoardSketch sketch = InRows("aabcdea");
  sketch.insert(sketch.end(), {{0, 0, 0, "f", Curtain_Open}, {0, 200, 0, "", Gift}, {0, -200, 0, "g", Curtain_Open}});
  Open(sketch);
  // The seventh tile completes aaa and leaves bcde, so there is room in the tray. Seven turns have
  // closed both curtains, though, and no tile can be taken.
  Take({0, 1, 2, 3, 4, 5, 6});
  game.Wait(2);
  EXPECT_EQ(level->revivesOffered, 1);
  EXPECT_TRUE(Manager().FailByCurtainBlock);

  Send(M3_CURTAIN_REVIVE_STEP);
  Take({7});
  // Time for a second offer, which must not come although only one curtain is left.
  game.Wait(2);
  EXPECT_EQ(level->revivesOffered, 1);
  Take({9});
}

TEST_F(Board, AGiftBoxGivesOneAtATimeTakesOneBackAndThenUncovers) {
  // The children are tiles 3 to 6 and come out last first. One of the four is on offer and not
  // counted, so the box starts at 3, drops to 2 when tile 6 is taken, and returns to 3 with the
  // undo.
  Open({{0, 0, 50, "b"}, {0, 300, -200, "b"}, {1, 0, 0, "baaa", Gift}});
  const M3Item& box = *tiles[2];
  Take({6});
  EXPECT_EQ(box.giftBoxCurCount, 2);
  Send(M3_BACK_STEP);
  EXPECT_EQ(box.giftBoxCurCount, 3);
  EXPECT_EQ(box.CurBelowGiftChildItem, tiles[6]);

  Take({6, 5, 4});
  // With the last child out the box is empty and needs a moment to vanish; only then is tile 0
  // free.
  game.Wait(1.5);
  EXPECT_TRUE(tiles[0]->CanSelect());
  Take({3});
  Send(M3_BACK_STEP);
  Take({3, 0, 1});
  EXPECT_EQ(level->wins, 1);
}

TEST_F(Board, AVanishedGiftBoxComesBackWhenItsChildrenDo) {
  Open({{0, 0, 50, "c"}, {0, 300, -200, "c"}, {1, 0, 0, "ab", Gift}});
  Take({4});
  game.Wait(1.5);
  Send(M3_BACK_STEP);
  // The undo brings back the box as well, and with it the cover over tile 0.
  EXPECT_TRUE(tiles[2]->itemView->OwnNode().ActiveSelf());
  EXPECT_FALSE(tiles[0]->CanSelect());
  Take({4, 3, 0});
  EXPECT_EQ(Tray(), "bac");
}

TEST_F(Board, AGiftBoxKeepsCountThroughUndosInQuickSuccession) {
  Open({{0, 300, -200, "d"}, {0, 0, 0, "abc", Gift}});
  Take({4, 3});
  SendBoardEvent(M3_BACK_STEP);
  // Waits only until touches are allowed again, not until the board is at rest, so the second undo
  // comes as early as a player could send it. Both children are then back, and the count is 2 with
  // tile 4 on offer.
  game.WaitUntil("the first tile to be back", [] { return !UIRoot::Instance().IsInputDisable(); });
  Send(M3_BACK_STEP);
  EXPECT_EQ(tiles[1]->giftBoxCurCount, 2);
  Take({4, 3, 2});
  EXPECT_EQ(Tray(), "cba");
}

TEST_F(Board, GoldWearsOffInFourTakesAndDoesNotOutliveItsLevel) {
  Open(InRows("aaabcd"), [&] { level->goldFaces = "a"; });
  // The takes of b, c and d leave the gold on. Tile 0 is the fourth take and still counts as gold,
  // but tile 1 as the fifth does not.
  Take({3, 4, 5, 0, 1});
  EXPECT_EQ(level->goldCollected, 1);

  Send(M3_REPLAY_CURR_LEVEL);
  level->goldFaces.clear();
  // The replay before this has made gold tiles again. This flag is added, and the next level, now
  // without gold, must show no trace of either. The tile comes from the model because `tiles`
  // still lists the first level's.
  Manager().Model().AllItems()[5]->itemView->TwinsCollecting = true;
  SendBoardEvent(M3_REPLAY_CURR_LEVEL);
  Settle();
  for (const M3ItemPtr& tile : tiles) {
    EXPECT_FALSE(tile->itemView->Gold().OwnNode().ActiveSelf());
    EXPECT_FALSE(tile->itemView->TwinsCollecting);
  }
}

TEST_F(Board, TheReelUnlocksItsTileAndEndsOnItsFace) {
  Open(InRows("abc"));
  M3ItemView& view = *tiles[1]->itemView;
  // Puts the tile in the state before its reel runs: locked and with its icon hidden. The reel has
  // to undo both and hide itself.
  tiles[1]->isLocked = true;
  view.ShowIcon(false);
  view.StartSlotAction();
  game.Wait(1);
  EXPECT_TRUE(tiles[1]->CanSelect());
  EXPECT_TRUE(view.Child("Icon")->ActiveSelf());
  EXPECT_FALSE(view.Child("Slot")->ActiveSelf());
}

TEST_F(Board, ADungeonsLocksTakeTheLeftmostSeats) {
  struct TwoLocks : DungeonBoardPort {
    int GetCurLockCount() override { return locks; }
    int locks = 2;
  };
  // Comes before Emplace, so that the former dungeon port is the one put back at the end.
  const KeptPort kept(parisDungeonBoard);
  TwoLocks& dungeon = parisDungeonBoard.Emplace<TwoLocks>();
  Open(InRows("abc"), [&] { level->dungeon = Dungeon::Paris; });
  Take({0});
  EXPECT_EQ(Manager().CollectionBanner()->Capacity(), 5);
  // Two locks leave five of the seven seats, and the first free one is the third, at -1. With one
  // lock it is the second, at -2, and the refresh moves the tile that is already seated.
  EXPECT_FLOAT_EQ(PlaceOf(0).x, -1);

  dungeon.locks = 1;
  Manager().RefreshCollectionBanner();
  WaitForBoard(game);
  EXPECT_FLOAT_EQ(PlaceOf(0).x, -2);
}

TEST_F(Board, TheLuckyStackBringsUpTheFaceHeldTwiceAsOftenAsAllowed) {
  const BoardModel model(LayoutOf(InRows("aaaaaa")));
  const M3ItemList stack = model.AllItems();
  // Replaces the faces of the sketch, which only supplied six tiles. The first check below turns
  // tile 0 from 3 to 2, and the second leaves tile 1 at 4.
  const int faces[] = {3, 4, 1, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    stack[i]->SetType(faces[i]);
    stack[i]->SetAsBottom(false);
    stack[i]->itemInfo.AreaType = AreaEnum::Stack;
  }
  StorageManager::GetStorage<StorageM3Game>()->LevelPassPlayCounts().Add(2);
  const SlotCommon struggling{.IsOpen = true, .RulesType = {2}, .RulesValue = "1,2"};
  LuckyStack lucky;
  lucky.InitSlotControl(
      {{struggling, {"1", "0", "9"}}, {struggling, {"20", "101", "1"}}, {struggling, {"50", "0", "9"}}}, 35);
  lucky.InitWithList(stack);
  lucky.OnM3ItemUpdate(2, {stack[2], stack[3]});

  lucky.CheckOrSwapStack(*stack[0]);
  lucky.CheckOrSwapStack(*stack[1]);
  EXPECT_EQ(stack[0]->Type(), 2);
  EXPECT_EQ(stack[1]->Type(), 4);
}

}  // namespace

}  // namespace velmora

/*
 * Checks the screw mode's board rules as plain functions over small value types, without a scene
 * or storage. The obstacle test carries one state from move to move, as a step changes it in
 * place; the others pass a snapshot and compare the answer. In the loss table the reasons have a
 * rank: a full buffer comes before ice, and ice before a switch.
 */
#include <gtest/gtest.h>

#include "modes/screw/core/rules/screw_rules.h"

namespace velmora::ScrewScripts::ScrewRules {
namespace {

// Ice breaks at three cracks, so fresh ice holds through moves 1 and 2 and lets go after move 3. A
// switch turns over at each move, while the lock and the chain stay as they are. A bomb leaves its
// screw free and reports its burst once: with 2 moves left it bursts on move 2 and not again on
// move 3.
TEST(ScrewRules, ObstaclesHoldTheirScrewUntilTheirMovesAreMadeAndABombBurstsOnItsLast) {
  const struct {
    const char* what;
    Obstacles obstacles;
    std::vector<bool> letGo;  // Before the first move, then after each.
    int burstsAt = 0;         // The move on which it bursts; 0 for none.
  } cases[] = {
      {"nothing", {}, {true, true}},
      {"ice", {.ice = true}, {false, false, false, true, true}},
      {"ice cracked twice", {.ice = true, .iceCracks = 2}, {false, true}},
      {"an open switch", {.switched = true, .switchOpen = true}, {true, false, true, false}},
      {"a closed switch", {.switched = true}, {false, true, false}},
      {"a lock", {.locked = true}, {false, false, false}},
      {"a chain lock", {.chainLinks = 2}, {false, false}},
      {"a bomb", {.bomb = 2}, {true, true, true, true}, 2},
      {"a bomb on its last move", {.bomb = 1}, {true, true, true}, 1},
      {"ice and a switch", {.ice = true, .iceCracks = 1, .switched = true}, {false, false, false, true, false}},
  };
  for (const auto& [what, start, letGo, burstsAt] : cases) {
    // A copy, because stepping writes to the obstacles and the table is const.
    Obstacles obstacles = start;
    EXPECT_EQ(LetGo(obstacles), letGo[0]) << what;
    // Entry 0 is the state before a move, so moves count from 1 and a burstsAt of 0 matches none
    // of them. For ice with one crack over a closed switch, the ice is through after move 2 but
    // the switch is closed then, so the screw first lets go after move 3.
    for (size_t move = 1; move < letGo.size(); ++move) {
      EXPECT_EQ(Step(obstacles), static_cast<int>(move) == burstsAt) << what << ", move " << move;
      EXPECT_EQ(LetGo(obstacles), letGo[move]) << what << ", after move " << move;
    }
  }
}

TEST(ScrewRules, ATakenScrewGoesToTheFirstFreeHoleOfItsHeadInABoxOfItsColourElseToTheBuffer) {
  // Hole 0 fits head 0 but is taken, so that head gets hole 2, ahead of the equally free hole 3.
  // Head 2 has no hole and colour 4 is not the box's, so both give -1.
  const std::vector<Hole> box = {{.taken = true, .shape = 0}, {.shape = 1}, {.shape = 0}, {.shape = 0}};
  const struct {
    int color, shape, hole;
  } cases[] = {{3, 0, 2}, {3, 1, 1}, {3, 2, -1}, {4, 0, -1}};
  for (const auto& [color, shape, hole] : cases)
    EXPECT_EQ(BoxHoleFor(3, box, color, shape), hole) << "colour " << color << ", head " << shape;

  EXPECT_EQ(BufferHoleFor({{.taken = true}, {}, {}}), 1) << "a buffer hole takes any head";
  EXPECT_EQ(BufferHoleFor({{.taken = true}}), -1);
  EXPECT_EQ(BufferHoleFor({}), -1);
  EXPECT_FALSE(BoxFull(box));
  EXPECT_TRUE(BoxFull({{.taken = true, .shape = 0}, {.taken = true, .shape = 2}}));
  EXPECT_FALSE(Won(2, 3));
  EXPECT_TRUE(Won(3, 3));
}

TEST(ScrewRules, ASwapPairTradesAtEveryMoveButItsOwnAndTheFirstByIdKeepsTheRope) {
  EXPECT_TRUE(SwapTrades(4, 7, 9));
  EXPECT_FALSE(SwapTrades(4, 7, 4));
  EXPECT_FALSE(SwapTrades(4, 7, 7));
  EXPECT_TRUE(KeepsSwapRope(4, 7));
  EXPECT_FALSE(KeepsSwapRope(7, 4));
  // What led to one of a pair that traded leads to the other; what led elsewhere stays.
  EXPECT_EQ(TradedEnd(4, 4, 7), 7);
  EXPECT_EQ(TradedEnd(7, 4, 7), 4);
  EXPECT_EQ(TradedEnd(9, 4, 7), 9);
}

TEST(ScrewRules, TheBoardIsLostToAFullBufferThenToTheIceThenToTheSwitches) {
  using B = Buffered;
  using R = EGameFailReason;
  const OnBoard freeScrew{.uncovered = true, .free = true};
  const OnBoard iced{.uncovered = true, .obstacles = {.ice = true}};
  const OnBoard meltedButSwitchedOff{.uncovered = true, .obstacles = {.ice = true, .iceCracks = 3, .switched = true}};
  const OnBoard switchedOff{.uncovered = true, .obstacles = {.switched = true}};
  const OnBoard locked{.uncovered = true, .obstacles = {.locked = true}};
  const OnBoard coveredIce{.obstacles = {.ice = true}};
  const OnBoard coveredFree{.free = true};
  // With no uncovered screw free, uncovered ice loses as AllFreeze. Covered ice does so when the
  // whole board is under ice that holds, so one locked screw beside it gives None. A free screw
  // that is still covered does not save a switched-off board.
  const struct {
    const char* what;
    std::vector<Buffered> buffer;
    std::vector<OnBoard> screws;
    EGameFailReason fail;
  } cases[] = {
      {"room in the buffer", {B::Waits, B::Empty}, {freeScrew}, R::None},
      {"a buffered screw that a box takes", {B::Waits, B::Fits}, {freeScrew}, R::None},
      {"a full buffer", {B::Waits, B::Waits}, {freeScrew}, R::EmptyHoleIsFull},
      {"no buffer holes", {}, {freeScrew}, R::EmptyHoleIsFull},
      {"full, and frozen too", {B::Waits}, {iced}, R::EmptyHoleIsFull},
      {"uncovered ice and nothing free", {B::Empty}, {iced, locked}, R::AllFreeze},
      {"uncovered ice beside a free screw", {B::Empty}, {iced, freeScrew}, R::None},
      {"ice cracked through still counts", {B::Empty}, {meltedButSwitchedOff}, R::AllFreeze},
      {"only covered ice, and all of it holds", {B::Empty}, {locked, coveredIce}, R::None},
      {"every screw under ice that holds",
       {B::Empty},
       {coveredIce, {.obstacles = {.ice = true, .iceCracks = 2}}},
       R::AllFreeze},
      {"a covered screw may go later", {B::Empty}, {switchedOff, coveredFree}, R::AllLockSwitch},
      {"a switch beside a free screw", {B::Empty}, {switchedOff, freeScrew}, R::None},
      {"only a lock", {B::Empty}, {locked}, R::None},
      {"an empty board", {B::Empty}, {}, R::None},
  };
  for (const auto& [what, buffer, screws, fail] : cases) EXPECT_EQ(FailOf(buffer, screws), fail) << what;
}

}  // namespace
}  // namespace velmora::ScrewScripts::ScrewRules

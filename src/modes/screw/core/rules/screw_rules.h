#pragma once

#include <optional>
#include <vector>

// The screw game's rules on plain data: what holds a screw on the board, where a taken screw goes, what each move does
// to the obstacles, and when a level is won or lost. They need no scene: the running level asks them of its pieces,
// and the level checker of its own picture of a board. What covers a screw is not theirs to say: the level tells it by
// its physics, the checker by the pieces' outlines.
namespace velmora::ScrewScripts {

enum class EGameFailReason { None = 0, EmptyHoleIsFull = 1, TimeOut = 2, Boom = 3, AllFreeze = 4, AllLockSwitch = 5 };

namespace ScrewRules {

// Ice lets its screw go after that many moves made while nothing covers the screw.
inline constexpr int kIceCracks = 3;

// The obstacles that hold a screw by themselves, as they stand. A rope or a swap rope asks about its partner instead.
struct Obstacles {
  bool ice = false;  // Holds ice, cracked through or not.
  int iceCracks = 0;
  bool switched = false;  // Holds a switch.
  bool switchOpen = false;
  int bomb = -1;        // The moves left on a bomb's fuse; -1 without a bomb.
  bool locked = false;  // A lock whose key has not come.
  int chainLinks = 0;   // The links of a chain lock still on the board.
};

// A move made while nothing covers the screw cracks its ice once more; false once it is cracked through.
bool CrackIce(int& cracks);
bool IceHolds(int cracks);
// A move made while nothing covers the screw flips its switch.
void FlipSwitch(bool& open);
// A move made while nothing covers the screw burns a bomb's fuse down by one; true when that one was the last.
bool BurnFuse(int& moves);
// Whether they let their screw go.
bool LetGo(const Obstacles& obstacles);
// A move made while nothing covers the screw, on each of them; true when a bomb bursts.
bool Step(Obstacles& obstacles);

// A hole of a box, or of the buffer, which takes any head.
struct Hole {
  bool taken = false;
  std::optional<int> shape;  // The only head that a box's hole takes.
};
bool Takes(const Hole& hole, int shape);
// The first hole of a box of that colour that takes the screw, or -1; a box takes screws of its colour only.
int BoxHoleFor(int boxColor, const std::vector<Hole>& holes, int color, int shape);
// The first free hole of the buffer, or -1.
int BufferHoleFor(const std::vector<Hole>& buffer);
// A box leaves once each of its holes holds a screw.
bool BoxFull(const std::vector<Hole>& holes);
// The level is won once the box in front is past the last one.
bool Won(int frontBox, int boxes);

// The one of a swap pair that keeps the rope: the first by id. The other one trades at each move.
bool KeepsSwapRope(int id, int partner);
// Whether a swap pair trades its heads and obstacles at a move: at every move but its own.
bool SwapTrades(int id, int partner, int tapped);
// What another screw's key, chain link or rope leads to once a swap pair has traded: the one of the pair that now holds
// what it led to, or the same screw when that is not of the pair.
int TradedEnd(int target, int id, int partner);

// What the level's end asks of a buffer hole.
enum class Buffered { Empty, Fits, Waits };
// The buffer is full when each of its holes holds a screw that no box in front takes; a level without buffer holes
// has a full one.
bool BufferFull(const std::vector<Buffered>& buffer);

// What the level's end asks of a screw on the board.
struct OnBoard {
  bool uncovered = false;
  bool free = false;  // Its obstacles, and the partners of its ropes, let it go.
  Obstacles obstacles;
};
// Lost to the ice: nothing uncovered may go, and an uncovered screw holds ice (cracked through or not), or every screw
// left holds ice that holds.
bool AllFrozen(const std::vector<OnBoard>& screws);
// Lost to the switches: nothing uncovered may go, and an uncovered screw holds a switch.
bool AllSwitchedOff(const std::vector<OnBoard>& screws);
// The first way the board is lost, in the order that the level tests them; None while it may go on.
EGameFailReason FailOf(const std::vector<Buffered>& buffer, const std::vector<OnBoard>& screws);

}  // namespace ScrewRules
}  // namespace velmora::ScrewScripts

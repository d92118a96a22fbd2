/*
 * Answers questions about a board from plain values and keeps no state between calls; Step and its
 * three helpers change the obstacles handed to them. LetGo reads those same fields to tell whether
 * a screw may go. FailOf runs the separate loss tests in a fixed order.
 */
#include "modes/screw/core/rules/screw_rules.h"

#include <algorithm>

namespace velmora::ScrewScripts::ScrewRules {

bool IceHolds(int cracks) { return cracks < kIceCracks; }

bool CrackIce(int& cracks) {
  if (!IceHolds(cracks)) return false;
  ++cracks;
  return true;
}

void FlipSwitch(bool& open) { open = !open; }

// The first test keeps -1 and 0 from counting down, so a burst is told once: 2 becomes 1 (false),
// 1 becomes 0 (true), then 0 stays (false).
bool BurnFuse(int& moves) { return moves > 0 && --moves == 0; }

bool LetGo(const Obstacles& obstacles) {
  // A bomb is not asked about: it never holds its screw.
  return !(obstacles.ice && IceHolds(obstacles.iceCracks)) && !(obstacles.switched && !obstacles.switchOpen) &&
         !obstacles.locked && obstacles.chainLinks == 0;
}

bool Step(Obstacles& obstacles) {
  if (obstacles.ice) CrackIce(obstacles.iceCracks);
  if (obstacles.switched) FlipSwitch(obstacles.switchOpen);
  return BurnFuse(obstacles.bomb);
}

bool Takes(const Hole& hole, int shape) { return !hole.taken && (!hole.shape || *hole.shape == shape); }

int BoxHoleFor(int boxColor, const std::vector<Hole>& holes, int color, int shape) {
  if (boxColor != color) return -1;
  for (size_t h = 0; h < holes.size(); ++h)
    if (Takes(holes[h], shape)) return static_cast<int>(h);
  return -1;
}

int BufferHoleFor(const std::vector<Hole>& buffer) {
  for (size_t h = 0; h < buffer.size(); ++h)
    if (!buffer[h].taken) return static_cast<int>(h);
  return -1;
}

bool BoxFull(const std::vector<Hole>& holes) {
  // A box without holes counts as full.
  return std::ranges::all_of(holes, [](const Hole& hole) { return hole.taken; });
}

bool Won(int frontBox, int boxes) { return frontBox > boxes - 1; }

bool KeepsSwapRope(int id, int partner) { return id < partner; }

bool SwapTrades(int id, int partner, int tapped) { return tapped != id && tapped != partner; }

// With the pair 4 and 7, a target of 4 becomes 7, 7 becomes 4, and 9 stays.
int TradedEnd(int target, int id, int partner) {
  if (target == id) return partner;
  if (target == partner) return id;
  return target;
}

bool BufferFull(const std::vector<Buffered>& buffer) {
  return std::ranges::all_of(buffer, [](Buffered hole) { return hole == Buffered::Waits; });
}

namespace {

bool AnyUncoveredFree(const std::vector<OnBoard>& screws) {
  return std::ranges::any_of(screws, [](const OnBoard& screw) { return screw.uncovered && screw.free; });
}

}  // namespace

bool AllFrozen(const std::vector<OnBoard>& screws) {
  // Without the empty test, a cleared board would pass all_of below and count as frozen.
  if (screws.empty() || AnyUncoveredFree(screws)) return false;
  const bool uncoveredIce =
      std::ranges::any_of(screws, [](const OnBoard& screw) { return screw.uncovered && screw.obstacles.ice; });
  // This catches boards where every screw is covered; a single screw at 3 cracks makes it false.
  const bool allIced = std::ranges::all_of(
      screws, [](const OnBoard& screw) { return screw.obstacles.ice && IceHolds(screw.obstacles.iceCracks); });
  return uncoveredIce || allIced;
}

bool AllSwitchedOff(const std::vector<OnBoard>& screws) {
  return !AnyUncoveredFree(screws) &&
         std::ranges::any_of(screws, [](const OnBoard& screw) { return screw.uncovered && screw.obstacles.switched; });
}

EGameFailReason FailOf(const std::vector<Buffered>& buffer, const std::vector<OnBoard>& screws) {
  // Tested first, so a full buffer is the reason given even when the screws are frozen too.
  if (BufferFull(buffer)) return EGameFailReason::EmptyHoleIsFull;
  if (AllFrozen(screws)) return EGameFailReason::AllFreeze;
  if (AllSwitchedOff(screws)) return EGameFailReason::AllLockSwitch;
  return EGameFailReason::None;
}

}  // namespace velmora::ScrewScripts::ScrewRules

/*
 * Chooses the face for each tile of a simulated play and keeps track of what lies in the tray. A
 * deal picks a kind, seats it and clears its triple if complete, which shifts the weights for
 * later picks. Kinds are handled by index and turned back into faces only on return.
 */
#include "game/tile/dealing/generators/simulated_tray.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/tile/core/m3_const.h"

namespace velmora {

using M3Const::kM3MatchCount;

SimulatedTray::SimulatedTray(const std::vector<int>& sequence, Weights weights) : _weights(weights) {
  for (const int face : sequence) {
    auto kind = std::ranges::find(_kinds, face, &TileTypeWeight::TileTypeID);
    if (kind == _kinds.end()) kind = _kinds.insert(kind, {face, weights.initial});
    ++kind->copiesLeft;
    _undealt.push_back(static_cast<int>(kind - _kinds.begin()));
  }
}

int SimulatedTray::DealWithin(Seats seats) {
  int kind = 0;
  if (!ShouldSpawnSameCardNow(seats)) {
    kind = ChooseTileTypeBasedOnWeight(1);
  } else if (kind = FirstHeld(2); kind < 0) {
    kind = _tray[Random::Range(0, static_cast<int>(_tray.size()))];
  }
  Seat(kind);
  if (seats > kSeven && std::ssize(_tray) >= seats - 1) {
    ++_eighthSeatTimes;
    if (seats == kNine) ++_ninthSeatTimes;
  }
  return ClearTriple(kind);
}

int SimulatedTray::DealReadyTriple(bool wholeOnly) {
  if (_readyDealt == 0) {
    const auto isWhole = [](const TileTypeWeight& kind) {
      return kind.LockNums < 1 && kind.copiesLeft >= kM3MatchCount;
    };
    _readyIsWhole = !wholeOnly || std::ranges::any_of(_kinds, isWhole);
    _readyKind = ChooseTileTypeBasedOnWeight(wholeOnly && _readyIsWhole ? kM3MatchCount : 1);
  } else if (!_readyIsWhole) {
    // With no whole triple to be had, each of the three faces is chosen on its own.
    _readyKind = ChooseTileTypeBasedOnWeight(1);
  }
  _readyDealt = (_readyDealt + 1) % kM3MatchCount;
  Seat(_readyKind);
  return ClearTriple(_readyKind);
}

// The last two seats are kept for completing a triple, and only one of them when a pair is waiting.
bool SimulatedTray::ShouldSpawnSameCardNow(Seats seats) const {
  const auto free = seats - std::ssize(_tray);
  return free < 2 || (free == 2 && FirstHeld(2) < 0);
}

int SimulatedTray::FirstHeld(int times) const {
  const auto kind = std::ranges::find_if(_tray, [&](int held) { return std::ranges::count(_tray, held) >= times; });
  return kind == _tray.end() ? -1 : *kind;
}

int SimulatedTray::ChooseTileTypeBasedOnWeight(int leastCopies) const {
  std::vector<int> pulls;
  int total = 0;
  for (const TileTypeWeight& kind : _kinds) {
    pulls.push_back(kind.LockNums < 1 && kind.copiesLeft >= leastCopies ? std::max(kind.Weight, 0) : 0);
    total += pulls.back() * kind.copiesLeft;
  }
  // Every kind that is left is resting or weightless, and one has to come all the same.
  if (total == 0) return _undealt[Random::Range(0, static_cast<int>(_undealt.size()))];

  // Each undealt copy takes up a stretch as long as its kind's weight. With three copies at weight
  // 1 followed by three at weight 2, total is 9, and a draw of 4 falls below zero at the fourth
  // copy.
  int draw = Random::Range(0, total);
  return *std::ranges::find_if(_undealt, [&](int kind) { return (draw -= pulls[kind]) < 0; });
}

void SimulatedTray::Seat(int kind) {
  _tray.push_back(kind);
  // A ready triple may begin with a kind that has fewer than three copies left. The faces beyond
  // them take a seat but use up no copy.
  if (_kinds[kind].copiesLeft == 0) return;
  --_kinds[kind].copiesLeft;
  _undealt.erase(std::ranges::find(_undealt, kind));
}

int SimulatedTray::ClearTriple(int kindDealt) {
  if (std::ranges::count(_tray, kindDealt) == kM3MatchCount) {
    std::erase(_tray, kindDealt);
    UpdateWeights(kindDealt);
  }
  return _kinds[kindDealt].TileTypeID;
}

void SimulatedTray::UpdateWeights(int clearedKind) {
  int kindsLeft = 0;
  for (TileTypeWeight& kind : _kinds) {
    kind.Weight += _weights.gainPerTriple;
    kind.LockNums = std::max(kind.LockNums - 1, 0);
    if (kind.copiesLeft > 0) ++kindsLeft;
  }
  // Comes after the loop, so that the cleared kind neither gains weight nor loses a triple of its
  // rest at once. It rests only if enough other kinds are left: with 3 resting triples and 3 kinds
  // left, 3 - 1 < 3, so it does not.
  _kinds[clearedKind].Weight = _weights.initial;
  _kinds[clearedKind].LockNums = kindsLeft - 1 < _weights.restingTriples ? 0 : _weights.restingTriples;
}

}  // namespace velmora

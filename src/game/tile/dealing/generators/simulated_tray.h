#pragma once

#include <vector>

namespace velmora {

// How strongly a kind is wanted next. It rests for some triples after one of its own.
struct TileTypeWeight {
  int TileTypeID = 0;
  int Weight = 0;
  int LockNums = 0;
  int copiesLeft = 0;
};

// The tray of a simulated play, and the faces that are still to be dealt into it. It chooses each face so that triples
// keep clearing.
class SimulatedTray {
 public:
  // The tray's own seats, and those that a trap may ask for.
  enum Seats { kSeven = 7, kEight = 8, kNine = 9 };

  struct Weights {
    int initial = 1;
    int gainPerTriple = 0;
    int restingTriples = 0;
  };

  SimulatedTray(const std::vector<int>& sequence, Weights weights);

  // Deals a face that keeps the tray within so many seats.
  int DealWithin(Seats seats);
  // Deals the next face of a ready triple. With `wholeOnly`, a triple starts with a kind that has three copies left.
  int DealReadyTriple(bool wholeOnly);
  bool IsInReadyTriple() const { return _readyDealt > 0; }

  // A ninth seat counts as an eighth too.
  int EighthSeatTimes() const { return _eighthSeatTimes; }
  int NinthSeatTimes() const { return _ninthSeatTimes; }

 private:
  bool ShouldSpawnSameCardNow(Seats seats) const;
  // The first kind of the tray that it holds so many times, or -1.
  int FirstHeld(int times) const;
  int ChooseTileTypeBasedOnWeight(int leastCopies) const;
  void Seat(int kind);
  int ClearTriple(int kindDealt);
  void UpdateWeights(int clearedKind);

  Weights _weights;
  // Below, a kind is an index into this.
  std::vector<TileTypeWeight> _kinds;
  std::vector<int> _undealt;
  std::vector<int> _tray;

  int _readyKind = 0;
  int _readyDealt = 0;
  bool _readyIsWhole = true;
  int _eighthSeatTimes = 0;
  int _ninthSeatTimes = 0;
};

}  // namespace velmora

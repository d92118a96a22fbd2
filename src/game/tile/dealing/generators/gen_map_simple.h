#pragma once

#include "game/tile/dealing/generators/gen_map_base.h"

namespace velmora {

class SimulatedTray;

// Plays the board once and gives each tile, as it is taken, a face that keeps the tray from filling. The order of that
// play is a way to win, unless it was allowed more seats than the tray has. Preset faces are overwritten.
class GenMapByPlaying : public IMatch3GenMap {
 public:
  DealResult GenMatch3Map(const Deal& deal) const override;

 protected:
  virtual bool PairsTwins() const = 0;
  // `progress` is the share of the tiles taken, with this one.
  virtual int DealFace(const Deal& deal, SimulatedTray& tray, float progress) const = 0;
};

// Opens with ready triples. Later it may set a few traps for a player who has been coasting.
class GenMapSimple final : public GenMapByPlaying {
 public:
  DealResult GenMatch3Map(const Deal& deal) const override;

 private:
  bool PairsTwins() const override { return true; }
  int DealFace(const Deal& deal, SimulatedTray& tray, float progress) const override;
};

// Follows the difficulty row's phases.
class GenMapSimple_New final : public GenMapByPlaying {
 public:
  enum Algorithm { kReadyTriples = 1, kBase = 2, kEightSeats = 3, kNineSeats = 4 };

  static int GetUseAlgorithmType(const GenDifficultyData& difficulty, float percent);

 private:
  bool PairsTwins() const override { return false; }
  int DealFace(const Deal& deal, SimulatedTray& tray, float progress) const override;
};

}  // namespace velmora

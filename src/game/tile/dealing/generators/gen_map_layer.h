#pragma once

#include <deque>

#include "game/tile/dealing/generators/gen_map_base.h"

namespace velmora {

// Deals set by set: first the uncovered tiles, then what is left of each layer from the top down. A set holds only a
// few kinds and shares some with the set before it. Nothing says that the board can be cleared.
class GenMapByLayers : public IMatch3GenMap {
 public:
  class SetDealer;

  DealResult GenMatch3Map(const Deal& deal) const final;

 protected:
  virtual std::unique_ptr<SetDealer> MakeDealer(const std::vector<int>& sequence,
                                                const GenDifficultyData& difficulty) const = 0;
  // How many of the uncovered tiles are dealt in runs of one kind: five make a triple and a pair.
  virtual int LockedCount() const { return 0; }
};

// Draws each set from a few piles.
class GenMapLayer : public GenMapByLayers {
 public:
  using Pile = std::deque<int>;

  // Evens the piles out, to differ by at most one.
  static void AlignData(std::vector<Pile>& piles);

 private:
  std::unique_ptr<SetDealer> MakeDealer(const std::vector<int>& sequence,
                                        const GenDifficultyData& difficulty) const final;
};

// Draws each set from a window that moves round a ring of the kinds.
class GenMapLayer2 : public GenMapByLayers {
  std::unique_ptr<SetDealer> MakeDealer(const std::vector<int>& sequence,
                                        const GenDifficultyData& difficulty) const final;
};

class GenMapLayerLockN final : public GenMapLayer {
  int LockedCount() const override { return M3Const::kM3LockItemCount; }
};

class GenMapLayer2LockN final : public GenMapLayer2 {
  int LockedCount() const override { return M3Const::kM3LockItemCount; }
};

}  // namespace velmora

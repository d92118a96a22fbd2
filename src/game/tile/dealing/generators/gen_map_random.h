#pragma once

#include "game/tile/dealing/generators/gen_map_base.h"

namespace velmora {

// Spreads whole triples over the board at random. Nothing says that it can be cleared.
class GenMapRandom : public IMatch3GenMap {
 public:
  DealResult GenMatch3Map(const Deal& deal) const override;

 protected:
  // How many uncovered tiles take the head of the sequence.
  virtual int SeedCount() const { return 0; }
};

// The same, but a triple and a pair lie open at the start.
class GenMapDefault final : public GenMapRandom {
  int SeedCount() const override { return M3Const::kM3LockItemCount; }
};

}  // namespace velmora

#pragma once

#include "game/tile/dealing/generators/gen_map_base.h"

namespace velmora {

// Deals a dungeon's board: the difficulty row says how many tiles each kind has, the tiles of one group of the layout
// share a kind, and three kinds become the targets. A row that does not fit the layout gives a random deal.
class GenMapFlowerDungeon final : public IMatch3GenMap {
 public:
  DealResult GenMatch3Map(const Deal& deal) const override;
};

}  // namespace velmora

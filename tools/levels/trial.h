#pragma once

#include "configs/rows/level_rows.h"
#include "game/tile/board/board_model.h"
#include "game/tile/dealing/gen_bonus_layer_data.h"

namespace velmora::levels {

// One layout of a level, with all that is needed to deal it away from the game.
struct TrialBoard {
  M3LevelLayout layout;
  TableDynamicDifficulty difficulty;
  GenBonusLayerData bonus = {};
  int mapTileRatio = 1;

  // Seeds the shared generator. The player counts as coasting, so every trap is set.
  BoardModel Deal(int seed) const;
};

}  // namespace velmora::levels

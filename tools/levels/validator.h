#pragma once

#include <string>
#include <vector>

#include "configs/levels/level_layout.h"
#include "configs/rows/level_rows.h"
#include "game/tile/dealing/gen_bonus_layer_data.h"

namespace velmora::levels {

// What the game takes on trust of a layout, and would leave the player unable to win or to see. Empty when all is well.
std::vector<std::string> FindFaults(const M3LevelLayout& layout, const TableDynamicDifficulty& difficulty,
                                    const GenBonusLayerData& bonus = {});

}  // namespace velmora::levels

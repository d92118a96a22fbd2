#pragma once

#include "engine/core/random.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora::levels {

// Plays as someone would who never looks under a tile: takes a triple when one is in sight, and otherwise the kind that
// comes nearest to one. A measure of how hard a board is.
bool GreedyPlayerWins(const M3ItemList& allItems, RandomGenerator& chance);

}  // namespace velmora::levels

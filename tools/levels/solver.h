#pragma once

#include <optional>

#include "game/tile/tiles/m3_item.h"

namespace velmora::levels {

// The taps that clear a board without props, from the state that its tiles are in; one tap takes both of a glued pair.
// It sees every face, but searches only so far: no answer does not prove that there is none.
std::optional<M3ItemList> Solve(const M3ItemList& allItems, int seats = M3Const::M3_BANNER_CACHE_ITEM_COUNT);

}  // namespace velmora::levels

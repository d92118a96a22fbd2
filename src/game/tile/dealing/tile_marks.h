#pragma once

#include "game/tile/board/m3_layer.h"
#include "game/tile/dealing/gen_bonus_layer_data.h"

// The rules that give some tiles of a board more than a face. Gift boxes are never taken, so they get none of it.
namespace velmora {

// Before the deal: fills the named layers with coins and keys, for as long as there are any.
void GenBonusLayer(const GenBonusLayerData& bonus, const M3LayerList& layerList);

// The others come after the deal, and answer how many tiles they could mark.

// Gilds whole kinds, in the order of the list, and leaves the special tiles out.
namespace GenGoldenTileLucky {
int GenMatch3Golden(const M3ItemList& leftItemList, int goldenCount);
}

// Gilds the tiles of one random kind.
namespace GenGoldenTileDefault {
int GenMatch3Golden(const M3ItemList& leftItemList, int goldenCount);
}

// Puts an activity's item on random tiles, the covered ones first.
namespace GenCollectTile {
int GenMatch3Collect(const M3ItemList& leftItemList, const M3ItemList& topItemList, int collectCount,
                     const SpritePtr& collectIcon);
}

}  // namespace velmora

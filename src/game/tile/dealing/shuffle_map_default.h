#pragma once

#include "game/tile/tiles/m3_item.h"

namespace velmora::ShuffleMapDefault {

// Swaps the faces of the plain tiles that are not in the tray. With a `helpWithType` of 0 or more, one tile of that
// face is first brought to where it can be taken, and stays there.
void Shuffle(int helpWithType, const M3ItemList& leftItemList, const M3ItemList& topItemList,
             const M3ItemList& trayItems);

}  // namespace velmora::ShuffleMapDefault

#pragma once

#include "drive/driver.h"
#include "game/tile/tiles/m3_item.h"

// Playing the tile game by real taps. Like the driver's own steps, these throw DriveError when they cannot go on.
namespace velmora {

// Until the tiles have dropped in, nothing flies or vanishes, and a tap would be heard.
void WaitForBoard(Driver& game);
// Taps the middle of the tile, whatever comes of it.
void TapTile(Driver& game, const M3Item& tile);
// Waits until the tile can be taken, and takes it.
void TakeTile(Driver& game, const M3ItemPtr& tile);

// Clears the current level, with its second layout, and returns at the moment of victory.
void SolveLevel(Driver& game);
// Fills the tray, and returns at the moment when a revive is offered.
void LoseLevel(Driver& game);

}  // namespace velmora

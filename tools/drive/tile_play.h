#pragma once

#include <functional>

#include "app/level_enums.h"
#include "drive/driver.h"
#include "game/tile/tiles/m3_item.h"

// Playing the tile game by real taps. Like the driver's own steps, these throw DriveError when they cannot go on.
namespace velmora {

// From the lobby into the level of that number, with those before it counted as passed. A coin or key level that is due
// there comes first.
void EnterLevel(Driver& game, int number);
// From the lobby into the level that the home's Play leads to, as a player goes there: a saved game's progress, its
// bonus levels won among it, is left as it stands.
void EnterTheNextLevel(Driver& game);
// Starts a level of an activity's kind, whose activity has chosen it already, and waits for its tiles.
void EnterLevelOfKind(Driver& game, LevelEnum kind);
// Until the tiles have dropped in, nothing flies or vanishes, and a tap would be heard.
void WaitForBoard(Driver& game);
// Taps the middle of the tile, whatever comes of it.
void TapTile(Driver& game, const M3Item& tile);
// Waits until the tile can be taken, and takes it.
void TakeTile(Driver& game, const M3ItemPtr& tile);

// Where a finger would take a tile now, in pixels, those that the tray holds most of first. Empty outside a level.
std::vector<Vec2> FreeTilePixels();

// Clears the current level, with its second layout, and returns at the moment of victory.
void SolveLevel(Driver& game);
// Takes each tile that `wanted` picks as soon as it is free, and otherwise the next tile of the solver's way through
// what is left, until `enough` holds after a tile has landed. False when the level ended first.
bool PlayFor(Driver& game, const std::function<bool(const M3Item&)>& wanted, const std::function<bool()>& enough);
// Clears the level on screen as a newcomer would, doing what each guide asks as it comes, and returns at the moment of
// victory. Throws if the tray fills.
void PlayLevel(Driver& game);
// Fills the tray, doing what the guides ask on the way, and returns at the moment when a revive is offered.
void LoseLevel(Driver& game);
// Waits for a level's chest to open, and takes what is in it.
void ClaimChest(Driver& game);
// The same for a box that a win has reached on an activity's track, as the level rush's, which opens over the victory.
void ClaimRewardBox(Driver& game);

}  // namespace velmora

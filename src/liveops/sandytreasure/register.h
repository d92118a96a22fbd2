#pragma once

namespace velmora {

// Puts the tile mode's sand treasure into the game: its module, windows, entrance and popup on the way home.
void RegisterSandyTreasure();

}  // namespace velmora

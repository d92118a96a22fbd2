#pragma once

namespace velmora {

// Connects the board to the level model, the generators, the level's window and the guides.
void HostBoardInLevels();

}  // namespace velmora

#pragma once

namespace velmora {

// Plugs the care levels into the game: their scene, the lobby's mode button, their content and their windows.
void RegisterAsmr();

}  // namespace velmora

#pragma once

namespace velmora {

// Fills the game's ports with the tools' parts, which stay inert until the tools are enabled.
void RegisterDebug();

}  // namespace velmora

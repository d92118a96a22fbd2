#pragma once

namespace velmora {

// Starts the screw mode's services with the app, checks its tables when packing, and plugs it into the game.
void RegisterScrew();

}  // namespace velmora

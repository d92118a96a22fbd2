#pragma once

namespace velmora {

// Makes the engine's components known by name and plugs its systems into the frame. Harmless to repeat.
void RegisterEngine();

}  // namespace velmora

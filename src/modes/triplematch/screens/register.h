#pragma once

namespace velmora {

// The 3D mode's windows and guides, and what the level asks of them.
void RegisterTripleMatchScreens();

}  // namespace velmora

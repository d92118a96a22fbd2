#pragma once

namespace velmora {

// The 3D mode's lobby: its chain after a level, its popup queue, its control centre and entrances, its meta game and
// its stores.
void RegisterTripleMatchMeta();

}  // namespace velmora

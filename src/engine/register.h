#pragma once

namespace velmora {

// Makes the engine's components known by name and plugs its systems into the frame. Harmless to repeat.
void RegisterEngine();

// The kinds of pictures, atlases and layouts, which the start-up reads before the rest is registered.
void RegisterAssetKinds();

}  // namespace velmora

#pragma once

namespace velmora {

// How a mode keeps room for the bottom banner: what it keeps with no height from the network, and how much of the
// banner's height its own layout already leaves free.
struct BannerRoomTraits {
  float withoutHeight = 0;
  float alreadyFree = 0;
};

// The height of the network's adaptive banner in the units of a UI area `uiHeight` tall that fills the screen's long
// side, less what the layout leaves free; at least 1. Each value is logged.
float BannerRoom(float uiHeight, const BannerRoomTraits& traits);

}  // namespace velmora

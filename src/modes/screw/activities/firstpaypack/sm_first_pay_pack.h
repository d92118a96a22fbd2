#pragma once

namespace velmora::ScrewScripts {

// The screw first-purchase pack: its chain of packs for the screw shop, and its window on the way to the screw home.
void RegisterSMFirstPayPack();

}  // namespace velmora::ScrewScripts

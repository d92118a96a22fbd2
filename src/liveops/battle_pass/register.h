#pragma once

namespace velmora {

// The two passes of the tile game: their activities, config modules, windows, entrances, home popups and shop offers.
void RegisterBattlePasses();

}  // namespace velmora

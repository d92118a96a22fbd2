#pragma once

namespace velmora {

void RegisterTileScreens();

}  // namespace velmora

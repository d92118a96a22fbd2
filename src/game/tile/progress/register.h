#pragma once

namespace velmora {

void RegisterTileProgress();

}  // namespace velmora

#pragma once

namespace velmora {

void RegisterBoard();

}  // namespace velmora

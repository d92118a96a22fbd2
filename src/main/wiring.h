#pragma once

namespace velmora {

// Registers every class and asset kind, sets every port and fills every slot. It starts nothing and reads no file, so
// the packer calls it too. Calls after the first do nothing.
void WireGame();

}  // namespace velmora

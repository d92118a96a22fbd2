#include "main/wiring.h"

#include <utility>

namespace velmora {

void WireGame() {
  static bool wired = false;
  if (std::exchange(wired, true)) return;

  // Engine

  // Base

  // Game
}

}  // namespace velmora

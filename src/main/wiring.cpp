#include "main/wiring.h"

#include <utility>

#include "framework/register.h"

namespace velmora {

void WireGame() {
  static bool wired = false;
  if (std::exchange(wired, true)) return;

  // Engine

  // Base
  RegisterFramework();

  // Game
}

}  // namespace velmora

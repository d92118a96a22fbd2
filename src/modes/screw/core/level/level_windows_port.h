#pragma once

#include "engine/core/wiring.h"

namespace velmora::ScrewScripts {

// The windows of a running screw level, which the mode's screens provide. Unwired, a level that ends goes back to the
// screw home after a moment.
struct ScrewLevelWindowsPort {
  virtual ~ScrewLevelWindowsPort() = default;
  virtual void OpenGameWindow() {}
  virtual void OpenVictory() {}
  virtual void OpenFail(int failReason) {}
  virtual void OpenQuit() {}
};
inline Port<ScrewLevelWindowsPort> screwLevelWindows{"ScrewLevelWindows"};

}  // namespace velmora::ScrewScripts

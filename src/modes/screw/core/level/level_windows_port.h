#pragma once

#include "engine/core/wiring.h"

namespace velmora::ScrewScripts {

// The windows of a running screw level, which the mode's screens provide. Unwired, a level that ends goes back to the
// screw home after a moment.
struct ScrewLevelWindowsPort {
  virtual ~ScrewLevelWindowsPort() = default;
  // Opens the head-up display and queues the level's start notices; true while they hold the level before play.
  virtual bool OpenGameWindow() { return false; }
  // The level is being left: its windows close and its queued notices are dropped.
  virtual void CloseLevelWindows() {}
  virtual void OpenVictory() {}
  virtual void OpenFail(int failReason) {}
  virtual void OpenQuit() {}
};
inline Port<ScrewLevelWindowsPort> screwLevelWindows{"ScrewLevelWindows"};

}  // namespace velmora::ScrewScripts

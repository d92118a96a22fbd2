#pragma once

#include "engine/core/wiring.h"

namespace velmora::ScrewScripts {

// The windows of a running screw level, which the mode's screens provide. Unwired, a level that ends goes back to the
// screw home after a moment.
struct ScrewLevelWindowsPort {
  virtual ~ScrewLevelWindowsPort() = default;
  // Opens the head-up display and queues the level's start notices; true while they hold the level before play.
  virtual bool OpenGameWindow() { return false; }
  // The level is being left: its windows close and its queued notices are dropped. `keepHud` leaves the head-up
  // display open, for the way home to close with the board.
  virtual void CloseLevelWindows(bool keepHud = false) {}
  virtual void OpenVictory() {}
  // Pays, for a win whose victory opens later, what that window pays as it opens; the level's data keeps what it paid,
  // and the window shows that and pays nothing more.
  virtual void PayVictory() {}
  virtual void OpenFail(int failReason) {}
  virtual void OpenQuit() {}
};
inline Port<ScrewLevelWindowsPort> screwLevelWindows{"ScrewLevelWindows"};

}  // namespace velmora::ScrewScripts

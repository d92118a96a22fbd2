#pragma once

#include <memory>

#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/popup_mgr.h"
#include "modes/screw/core/framework/timer.h"

namespace velmora::ScrewScripts {

// The mode's services for the whole run of the app: its tables, its timers and its popup queue. Each is null before
// the app's start-up, and stays the same object from then on.
class GameGlobal {
 public:
  static void StartGame();
  // Once a frame, after the subsystems.
  static void Update();
  // At the app's release: stops every timer and empties the row cache and the queue.
  static void Dispose();

  static Framework::Timer* Timer() { return _timer.get(); }
  static ScrewScripts::ConfigMgr* ConfigMgr() { return _configMgr.get(); }
  static ScrewScripts::PopupMgr* PopupMgr() { return _popupMgr.get(); }

 private:
  static inline std::unique_ptr<Framework::Timer> _timer;
  static inline std::unique_ptr<ScrewScripts::ConfigMgr> _configMgr;
  static inline std::unique_ptr<ScrewScripts::PopupMgr> _popupMgr;
};

}  // namespace velmora::ScrewScripts

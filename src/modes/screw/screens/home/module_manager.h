#pragma once

#include "framework/core/manager.h"
#include "modes/screw/core/framework/timer.h"

namespace velmora::ScrewScripts {

// Starts the screw mode's lasting modules on each entry into the home, and ticks them once a second for as long as
// the app runs: the daily sign-in, the weekly challenge, the newcomer pack's group clock, then the second's event.
class ModuleManager : public Manager<ModuleManager> {
 public:
  static constexpr auto kSecondEvent = "ON_TIME_UPDATE_PER_SECOND";

  void Init();
  void InitTimer();
  void CommonModuleInit();
  void ActivityModuleInit() {}
  // The second's work, without its event.
  void UpdateData();
  void OnDispose();

 private:
  void Tick();

  Framework::TimerTaskPtr mTimerTask;
};

}  // namespace velmora::ScrewScripts

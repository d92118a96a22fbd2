/*
 * Passes the frame time to the registered callbacks at each update.
 */
#include "framework/timers/timer_manager.h"

#include "engine/timing/time.h"

namespace velmora::TarnwellCore {

void TimerManager::Update() { _timerDelegates.Invoke(Time::DeltaTime()); }

}  // namespace velmora::TarnwellCore

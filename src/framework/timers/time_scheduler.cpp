/*
 * A scheduled task becomes a routine that waits out the delay first, and the handle returned is
 * what stops it.
 */
#include "framework/timers/time_scheduler.h"

#include "framework/core/coroutine_manager.h"
#include "framework/utils/common_tweens.h"

namespace velmora::TimeScheduler {

RoutineHandle Schedule(float delay, Action<> task) {
  return CoroutineManager::Run(CommonUtils::DelayWork(delay, std::move(task)));
}

void Stop(const RoutineHandle& handle) { handle.Stop(); }

}  // namespace velmora::TimeScheduler

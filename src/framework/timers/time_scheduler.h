#pragma once

#include "engine/core/callback.h"
#include "engine/routines/routine.h"

namespace velmora {

// Runs a task once on the shared routine host, after some game time and never inside Schedule itself.
namespace TimeScheduler {

RoutineHandle Schedule(float delay, Action<> task);
void Stop(const RoutineHandle& handle);

}  // namespace TimeScheduler

namespace TimeSheduler = TimeScheduler;

}  // namespace velmora

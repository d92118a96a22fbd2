#pragma once

#include "engine/core/callback.h"
#include "engine/routines/routine.h"

// The in-house ad client's own runner on the main thread. It is made on first use, and again after a release.
namespace velmora::UA::UaSdkUtility {

void EnsureCreated();
// The task runs in the next frame, or in this one if a task queues it. Any thread may call, once the runner is there.
void EnqueueMainThreadTask(Action<> action);
// Called whenever more than the interval of real time has passed.
void AddLooseUpdateListener(Action<> listener, float intervalSeconds);
void AddApplicationPauseCallback(Action<bool> callback);
// After that much game time.
void DelayCall(Action<> action, float delayInSeconds);
RoutineHandle StartRoutine(Routine routine);
void Release();

}  // namespace velmora::UA::UaSdkUtility

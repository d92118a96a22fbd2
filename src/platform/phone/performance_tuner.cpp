/*
 * Times loadings by handle and files the seconds under the annotation, a later stop replacing an
 * earlier one.
 */
#include "platform/phone/performance_tuner.h"

#include "engine/timing/time.h"

namespace velmora {

uint64_t DesktopPerformanceTuner::StartRecordingLoadingTime(const std::string& annotation) {
  // Handles count from 1, so 0 is not given out.
  _recordings[++_lastHandle] = {annotation, Time::RealtimeSinceStartup()};
  return _lastHandle;
}

PerformanceTuner::Result DesktopPerformanceTuner::StopRecordingLoadingTime(uint64_t handle) {
  // Taking the entry out makes a second stop with the same handle give InvalidLoadingHandle.
  const auto recording = _recordings.extract(handle);
  if (!recording) return Result::InvalidLoadingHandle;
  loadingSeconds[recording.mapped().annotation] = Time::RealtimeSinceStartup() - recording.mapped().startTime;
  return Result::Ok;
}

}  // namespace velmora

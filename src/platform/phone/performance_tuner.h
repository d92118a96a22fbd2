#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/callback.h"
#include "engine/data/enum_names.h"
#include "platform/outside_service.h"

namespace velmora {

class DesktopPerformanceTuner;

// The outside service that collects frame and loading times from many phones.
class PerformanceTuner : public OutsideService<PerformanceTuner, DesktopPerformanceTuner> {
 public:
  NAMED_MEMBER_ENUM(Result, Ok, AlreadyStarted, InvalidLoadingHandle);

  virtual Result Start() = 0;
  // Gives the handle for StopRecordingLoadingTime.
  virtual uint64_t StartRecordingLoadingTime(const std::string& annotation) = 0;
  virtual Result StopRecordingLoadingTime(uint64_t handle) = 0;

  // With the name of the request.
  Multicast<const std::string&> uploaded;
};

// Uploads nothing: it keeps the latest time of each kind of loading.
class DesktopPerformanceTuner final : public PerformanceTuner {
 public:
  Result Start() override { return std::exchange(_started, true) ? Result::AlreadyStarted : Result::Ok; }
  uint64_t StartRecordingLoadingTime(const std::string& annotation) override;
  Result StopRecordingLoadingTime(uint64_t handle) override;

  std::map<std::string, float> loadingSeconds;

 private:
  struct Recording {
    std::string annotation;
    float startTime = 0;
  };

  bool _started = false;
  uint64_t _lastHandle = 0;
  std::map<uint64_t, Recording> _recordings;
};

}  // namespace velmora

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

namespace velmora {

// The outside service that collects frame and loading times from many phones.
class PerformanceTuner : public std::enable_shared_from_this<PerformanceTuner> {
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

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& performanceTuner = *new Port<PerformanceTuner, DesktopPerformanceTuner>("PerformanceTuner");

}  // namespace velmora

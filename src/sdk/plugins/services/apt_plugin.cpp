/*
 * Starts the Android Performance Tuner once, and logs the result of the start and each telemetry
 * upload.
 */
#include "sdk/plugins/services/apt_plugin.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace velmora::Nexlet {

void APTPlugin::Initialize() {
  // std::exchange sets the flag and returns its old value, so a second call leaves here and cannot
  // add the upload handler twice.
  if (std::exchange(_init, true)) return;
  const PerformanceTuner::Result result = Tuner().Start();
  Log::Info("[APTPlugin] Android Performance Tuner started with code: {}", EnumName(result));
  Tuner().uploaded +=
      [](const std::string& name) { Log::Info("[APTPlugin] Telemetry uploaded with request name: {}", name); };
}

void APTPlugin::DisposePlugin(const std::string&) { throw std::logic_error("the performance tuner cannot be stopped"); }

}  // namespace velmora::Nexlet

#pragma once

#include "platform/phone/performance_tuner.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

// Starts the performance tuner, with which a mode records its loading times.
class APTPlugin final : public IServiceProvider {
 public:
  void Initialize();
  // Throws std::logic_error: the tuner cannot be stopped.
  void DisposePlugin(const std::string& pluginName) override;
  PerformanceTuner& Tuner() const { return *performanceTuner; }

 private:
  bool _init = false;
};

}  // namespace velmora::Nexlet

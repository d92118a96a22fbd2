#pragma once

#include <atomic>

#include "framework/core/singleton.h"

namespace velmora {

// Whether the outside analytics service, and with it the remote config, has finished starting.
class FirebaseState : public Singleton<FirebaseState> {
 public:
  bool Initialized() const { return _initialized; }
  void SetInitialized(bool initialized) { _initialized = initialized; }

 private:
  std::atomic<bool> _initialized = false;
};

}  // namespace velmora

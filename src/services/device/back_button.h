#pragma once

#include "engine/core/callback.h"
#include "framework/core/manager.h"

namespace velmora::Framework {

// Turns the back key into callbacks, once the windows on the screen have let it through.
class Device : public Manager<Device> {
 public:
  void AddBackButtonCallback(const Action<>& callback) { _backButtonCallbacks += callback; }
  void RemoveBackButtonCallback(const Action<>& callback) { _backButtonCallbacks -= callback; }

 protected:
  void Update() override;

 private:
  Multicast<> _backButtonCallbacks;
};

}  // namespace velmora::Framework

#pragma once

#include "engine/core/callback.h"
#include "framework/core/manager.h"

namespace velmora {

// Tells plain objects when the app gains or loses the focus, and when it is paused or resumed.
class ManagerBehaviour : public Manager<ManagerBehaviour> {
 public:
  void AddApplicationFocusDelegate(const Action<bool>& callback) { _focusDelegates.Add(callback); }
  void AddApplicationPauseDelegate(const Action<bool>& callback) { _pauseDelegates.Add(callback); }

 protected:
  void OnFocus(bool focused) override { _focusDelegates.Invoke(focused); }
  void OnPause(bool paused) override { _pauseDelegates.Invoke(paused); }

 private:
  Multicast<bool> _focusDelegates;
  Multicast<bool> _pauseDelegates;
};

// Marks the node that hosts the outside services.
class SDKManager : public Component {};

}  // namespace velmora

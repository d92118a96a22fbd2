#pragma once

#include "engine/core/callback.h"
#include "framework/core/manager.h"

namespace velmora {
namespace TarnwellCore {

// Gives plain objects a call each frame, with the scaled frame time, for as long as they live. One added during a
// frame's calls is first called in the next.
class TimerManager : public Manager<TimerManager> {
 public:
  void AddDelegate(const Action<float>& callback) { _timerDelegates.Add(callback); }

 protected:
  void Update() override;

 private:
  Multicast<float> _timerDelegates;
};

}  // namespace TarnwellCore

// The same without the frame time.
class GeneralUpdate : public Manager<GeneralUpdate> {
 public:
  void Register(const Action<>& action) { _updates.Add(action); }

 protected:
  void Update() override { _updates.Invoke(); }

 private:
  Multicast<> _updates;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/callback.h"
#include "framework/core/sub_system.h"

namespace velmora {
namespace UIExpansion {

using TimerHandler = Action<const Args&>;

// Numbered one-shot and looping timers, in game time or in real time. An id that no timer has is ignored.
// A looping timer fires once for each period that has passed, also when one frame covers several; with a period of 0
// or less it fires once a frame.
class TimerManager {
 public:
  int AddTimer(TimerHandler callback, float time, bool isLoop = false, bool isUnscaled = false, Args args = {});
  void Stop(int timerId);
  void Resume(int timerId);
  // Running again, for a whole period.
  void Restart(int timerId);
  // A stopped timer stays stopped.
  void Reset(int timerId, TimerHandler callback, float time, bool isLoop = false, bool isUnscaled = false);
  void Reset(int timerId, float time, bool isLoop = false, bool isUnscaled = false);
  // It is gone after its list's next pass.
  void RemoveTimer(int timerId);
  void Shutdown();

  bool IsRunning(int timerId) const;
  float GetLeftTime(int timerId) const;

  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  struct Timer;
  using Timers = std::vector<std::shared_ptr<Timer>>;

  std::shared_ptr<Timer> Find(int timerId) const;
  Timers& ListOf(bool isUnscaled) { return isUnscaled ? _unscaledTimers : _timers; }
  void Insert(const std::shared_ptr<Timer>& timer);
  void Pass(bool isUnscaled, float deltaTime);
  static void CatchUp(const Timers& timers);

  int _lastId = 0;
  Timers _timers;
  Timers _unscaledTimers;
};

}  // namespace UIExpansion

class TimerSubSystem : public GlobalSystem<TimerSubSystem>, public IInitable, public IUpdatable {
 public:
  void Init() override { timerManager = {}; }
  void Release() override { timerManager.Shutdown(); }
  void Update(float deltaTime) override;

  UIExpansion::TimerManager timerManager;
};

}  // namespace velmora

#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"

namespace velmora {

// Says when a tenth of a second of frame time has gathered. The frame that it says so in does not count.
class SweepPace {
 public:
  bool Due(float deltaTime);

 private:
  float _gathered = 0;
};

// Keyed actions that run on the main thread after a delay of the game's running time, which a device clock set back
// does not stretch; the last call for a key wins. This is how callbacks that arrive on other threads hand their work
// over.
class DelayActionManager : public Manager<DelayActionManager> {
 public:
  // From any thread. With less than 1 ms the action runs at once, on the caller's.
  void DebounceInMainThread(const std::string& key, int timeMs, Action<> action);

 protected:
  void InitImmediately() override;

 private:
  struct Pending {
    int64_t dueTime = 0;
    Action<> action;
  };

  void Step(float deltaTime);
  Action<> TakeIfDue(const std::string& key);

  SweepPace _pace;
  std::mutex _mutex;
  OrderedMap<std::string, Pending> _pending;
  std::vector<std::string> _dueKeys;
};

// Runs an action at most once for a key until its freeze, of the game's running time, has passed.
class SingleActionManager : public Manager<SingleActionManager> {
 public:
  // From any thread; the action runs on the caller's.
  void ExecuteOnceInFreezeTime(const std::string& key, int freezeTime, const Action<>& action);

 protected:
  void InitImmediately() override;

 private:
  void Step(float deltaTime);
  bool IsFrozen(const std::string& key);

  SweepPace _pace;
  std::mutex _mutex;
  std::map<std::string, int64_t> _frozenUntil;
};

}  // namespace velmora

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace velmora {
class Camera;
class Node;
}  // namespace velmora

namespace velmora::ASMR {

// One running tween of a level.
class IUpdateTween {
 public:
  virtual ~IUpdateTween() = default;
  virtual bool IsStop() const = 0;
  virtual void Update(uint64_t nowTime) = 0;
  // Ends it where it is, without its finish callback.
  virtual void Stop() = 0;
};

using TweenHandle = std::shared_ptr<IUpdateTween>;

// Moves, camera zooms and per-tick checks on a level's clock in milliseconds. Every tween starts at the time of the
// last tick, so those made by one callback start together. A tween whose target has gone ends.
class TweenManager {
 public:
  explicit TweenManager(uint64_t nowTime);

  // One tick: tweens made during it are first updated at the next, and those that end are dropped at the next.
  void Update(uint64_t nowTime);
  void Stop() { _running = false; }
  bool IsRunning() const { return _running; }
  uint64_t Now() const { return _nowTime; }
  size_t Count() const { return _effectList.size(); }

  // An initial position of (0, 0, 0) starts from where the node is; any other places it there first.
  TweenHandle MoveTo(Node& target, Vec3 initPos, Vec3 aimPos, uint64_t timeMs, std::function<void()> complete = {});
  TweenHandle LocalMoveTo(Node& target, Vec3 initPos, Vec3 aimPos, uint64_t timeMs,
                          std::function<void()> complete = {});
  // Back and forth between the two, `timeMs` each way, without end.
  TweenHandle MoveToCycle(Node& target, Vec3 startPos, Vec3 aimPos, uint64_t timeMs);
  TweenHandle CameraSizeChange(Camera& camera, float aimSize, uint64_t timeMs, std::function<void()> complete = {});
  // Calls `update` every tick until stopped.
  TweenHandle UpdateCheck(std::function<void()> update);

 private:
  TweenHandle Keep(TweenHandle tween);

  bool _running = true;
  std::vector<TweenHandle> _effectList;
  std::vector<IUpdateTween*> _removeList;
  uint64_t _nowTime;
};

// Stops a tween through its handle when there is one, and forgets it.
void StopTween(TweenHandle& handle);

}  // namespace velmora::ASMR

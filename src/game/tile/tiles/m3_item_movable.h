#pragma once

#include "engine/scene/component.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora {

// Flies a tile in a straight line at an even speed, and eases its scale. Positions are in the world.
class M3ItemMovable : public Component {
 public:
  // A running flight bends to the new target. It keeps its own callback, or adopts this one if it has none. On an
  // inactive node nothing flies.
  void MoveTo(Vec3 target, Action<> finishCallback = {});
  // Arrives now, if it is flying.
  void FinishFlight();
  void AdJustPos(Vec3 target);
  bool IsNear(Vec3 target) const;
  bool IsFlying() const { return _flying; }
  void SetTargetScale(float scale) { _targetScale = {scale, scale, 1}; }

  const M3ItemPtr& Owner() const { return _owner; }

 protected:
  // A flight ends without its callback.
  void OnDisable() override;

  M3ItemPtr _owner;

 private:
  void Update() override;
  void StepFlight();
  void EaseScale();

  bool _flying = false;
  Vec3 _target{0};
  Action<> _onArrival;
  Vec3 _targetScale{1};
};

}  // namespace velmora

/*
 * Moves a node towards a target and eases its scale, a little in each Update. MoveTo starts a
 * flight, and StepFlight ends it and runs the callback, also for FinishFlight. The owner's state
 * picks the speed, so an owner must be set before a flight.
 */
#include "game/tile/tiles/m3_item_movable.h"

#include <utility>

#include "engine/timing/time.h"

namespace velmora {
namespace {

// About 0.55 units, from where the tile snaps to its target.
constexpr float kArrivalDistanceSquared = 0.3f;
constexpr float kSettledScaleSquared = 1e-6f;

}  // namespace

void M3ItemMovable::MoveTo(Vec3 target, Action<> finishCallback) {
  _target = target;
  // The target is stored even so, but the callback is dropped.
  if (!OwnNode().ActiveInHierarchy()) return;
  if (!_onArrival) _onArrival = std::move(finishCallback);
  if (!std::exchange(_flying, true)) StepFlight();
}

void M3ItemMovable::FinishFlight() {
  if (!_flying) return;
  OwnNode().SetPosition(_target);
  StepFlight();
}

void M3ItemMovable::AdJustPos(Vec3 target) {
  _target = target;
  OwnNode().SetPosition(target);
}

bool M3ItemMovable::IsNear(Vec3 target) const {
  return SqrLength(OwnNode().Position() - target) < kArrivalDistanceSquared;
}

void M3ItemMovable::OnDisable() {
  _flying = false;
  _onArrival = nullptr;
}

void M3ItemMovable::Update() {
  EaseScale();
  if (_flying) StepFlight();
}

void M3ItemMovable::StepFlight() {
  if (IsNear(_target)) {
    OwnNode().SetPosition(_target);
    // Cleared before the callback runs, so that the callback can start a new flight.
    _flying = false;
    std::exchange(_onArrival, nullptr)();
    return;
  }
  const float speed = _owner->state == M3ItemState::Dropping ? M3Const::kMoveSpeed : M3Const::kAlignSpeed;
  OwnNode().SetPosition(MoveTowards(OwnNode().Position(), _target, speed * Time::DeltaTime()));
}

void M3ItemMovable::EaseScale() {
  const Vec3 scale = OwnNode().LocalScale();
  if (scale == _targetScale) return;
  const bool settled = SqrLength(scale - _targetScale) < kSettledScaleSquared;
  // Each frame covers a share of what is left: at 0.2, a scale going from 1 to 1.5 reads 1.1, then
  // 1.18. The snap ends what would otherwise only creep closer.
  OwnNode().SetLocalScale(settled ? _targetScale : Lerp(scale, _targetScale, M3Const::kMoveSpeed * Time::DeltaTime()));
}

}  // namespace velmora

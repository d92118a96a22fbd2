#include "framework/scene/scene_components.h"

namespace velmora {

void PositionFollower::Update() {
  if (reference) OwnNode().SetPosition(reference->Position());
}

void DistanceWatcher::Update() {
  constexpr float kCloseSquared = 2;
  if (!reference || SqrLength(reference->Position() - OwnNode().Position()) < kCloseSquared) SetActive(false);
}

void ComponentBridge::Awake() {
  if (_inited) return;
  // Off meanwhile, so that the real components are all there before any of them wakes.
  SetActive(false);
  for (const Ref<ComponentBridge>& bridge : OwnNode().GetAll<ComponentBridge>()) {
    if (std::exchange(bridge->_inited, true)) continue;
    if (const Ref<Component> target = bridge->AddTargetComponent()) target->SetEnabled(bridge->Enabled());
    bridge->DestroyComponent();
  }
  SetActive(true);
}

}  // namespace velmora

/*
 * Each frame, brings the input state up to date, then hands touches to one FingerTracker per
 * finger and the wheel to the node under the mouse. Trackers come back through Raycast, HandlerOf
 * and Send to find and call handlers. The switchedOff list, kept by OnEnable and OnDisable, feeds
 * IsDelivering, which decides whether events flow.
 */
#include "engine/input/event_system.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/input/finger_tracker.h"
#include "engine/input/input.h"
#include "engine/input/modal_cover.h"
#include "engine/input/raycaster.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

std::vector<Ref<EventSystem>> switchedOff;
std::map<int, FingerTracker> fingers;

void RouteTouch(const Touch& touch) {
  // A press that begins while events are off gets no tracker, so the rest of that touch is ignored
  // even if they come back on.
  if (touch.phase == TouchPhase::Began && EventSystem::IsDelivering()) {
    fingers[touch.fingerId].Press(touch);
    return;
  }
  const auto found = fingers.find(touch.fingerId);
  if (found == fingers.end()) return;

  FingerTracker& finger = found->second;
  const bool cancelled = touch.phase == TouchPhase::Canceled || !EventSystem::IsDelivering();
  // Moves first even on the lifting frame, so that Release judges the click by what lies under the
  // final position.
  if (!cancelled) finger.Move(touch);
  if (cancelled || !touch.IsDown()) {
    finger.Release(!cancelled);
    fingers.erase(touch.fingerId);
  }
}

void RouteWheel() {
  if (Input::WheelDelta() == Vec2(0) || !EventSystem::IsDelivering()) return;
  PointerEvent event;
  event.position = event.pressPosition = Input::MousePosition();
  event.wheel = Input::WheelDelta();
  event.hit = event.pressHit = EventSystem::Raycast(event.position);
  EventSystem::Send(EventSystem::HandlerOf<WheelHandler>(event.hit.node), &WheelHandler::OnWheel, event);
}

void RouteInput() {
  // Must come first: it fills the touches and the wheel that are read below.
  Input::BeginFrame();
  for (const Touch& touch : Input::Touches()) RouteTouch(touch);
  RouteWheel();
}

void ForgetInput() {
  Input::Reset();
  fingers.clear();
  switchedOff.clear();
}

}  // namespace

bool EventSystem::IsDelivering() {
  return ModalCover::AnyShows() ||
         std::ranges::none_of(switchedOff, [](const Ref<EventSystem>& system) { return system != nullptr; });
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screenPoint) { return Raycaster::RaycastWithAll(screenPoint); }

RaycastHit EventSystem::Raycast(Vec2 screenPoint) {
  const std::vector<RaycastHit> hits = RaycastAll(screenPoint);
  return hits.empty() ? RaycastHit() : hits.front();
}

bool EventSystem::IsPointerOverObject(int fingerId) {
  const auto touches = Input::Touches();
  // A finger lifted this frame is still listed, so its last position counts rather than the
  // mouse's.
  const auto touch = std::ranges::find(touches, fingerId, &Touch::fingerId);
  return !RaycastAll(touch == touches.end() ? Input::MousePosition() : touch->position).empty();
}

void EventSystem::Install() {
  Engine& engine = Engine::Instance();
  engine.AddSystem(FramePhase::Input, &RouteInput);
  if (!engine.wasReset.Contains(&ForgetInput)) engine.wasReset += &ForgetInput;
}

void EventSystem::OnEnable() { std::erase(switchedOff, Ref(this)); }
void EventSystem::OnDisable() { switchedOff.emplace_back(this); }

void EventSystem::ForEachEnabled(Node* node, const Action<Component&>& visit) {
  if (!node) return;
  for (const Ref<Component>& component : node->GetAll<Component>()) {
    // Checked for each one just before its call, since an earlier handler may have disabled or
    // destroyed it.
    if (component && component->IsActiveAndEnabled())
      EngineErrors::Contain("Pointer event", [&] { visit(*component); });
  }
}

}  // namespace velmora

#pragma once

#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

// Turns fingers and the wheel into pointer events. They flow whether or not the scene has this component, which is
// their switch: while one is disabled or inactive, none are sent.
class EventSystem : public Component {
 public:
  // How far, in pixels, a finger moves before it drags.
  static constexpr float kDragThreshold = 10;

  static bool IsDelivering();

  // Everything that catches touches under the point, topmost first.
  static std::vector<RaycastHit> RaycastAll(Vec2 screenPoint);
  // The topmost of them; it tests false when there is none.
  static RaycastHit Raycast(Vec2 screenPoint);
  // Whether the finger is over anything that catches touches; the mouse, if that finger is not on the screen.
  static bool IsPointerOverObject(int fingerId = 0);

  // The node whose handlers would take an event that hit `node`.
  template <class Handler>
  static Ref<Node> HandlerOf(Node* node) {
    while (node && !HasHandler<Handler>(*node)) node = node->ParentPointer();
    return node;
  }

  // Calls every enabled handler on the node itself, as in Send(node, &PointerClickHandler::OnPointerClick, event).
  template <class Handler>
  static void Send(Node* node, void (Handler::*method)(const PointerEvent&), const PointerEvent& event) {
    ForEachEnabled(node, [&](Component& component) {
      if (auto* handler = dynamic_cast<Handler*>(&component)) (handler->*method)(event);
    });
  }

  // Joins the frame loop; once is enough.
  static void Install();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class Handler>
  static bool HasHandler(const Node& node) {
    for (Component* component : node.ComponentSpan()) {
      if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component)) return true;
    }
    return false;
  }
  static void ForEachEnabled(Node* node, const Action<Component&>& visit);
};

}  // namespace velmora

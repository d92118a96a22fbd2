/*
 * Registers the component classes of input, and installs the event system only after its own class
 * has been registered.
 */
#include "engine/input/register.h"

#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_listeners.h"

namespace velmora {

void RegisterInputComponents() {
  RegisterComponents<EventSystem, PointerListener, DragListener>();
  RegisterComponents<BoxCollider2D, CircleCollider2D, PolygonCollider2D, ColliderRaycaster>();
  EventSystem::Install();
}

}  // namespace velmora

/*
 * Finds whether a press on a node is held back, by climbing from that node through its parents
 * until a hold in force turns up.
 */
#include "engine/input/touch_hold.h"

#include "engine/timing/time.h"

namespace velmora {

bool TouchHold::Holds(const Node* node) {
  for (; node; node = node->ParentPointer()) {
    for (Component* component : node->ComponentSpan()) {
      const auto* hold = dynamic_cast<TouchHold*>(component);
      if (hold && hold->Holding()) return true;
    }
  }
  return false;
}

void TouchHold::HoldFor(float seconds) {
  _until = Time::UnscaledTime() + seconds;
  SetEnabled(true);
}

// A negative _until sets no time limit. HoldFor(2) at second 10 makes it 12, and from 12 on this
// is false though the component stays enabled.
bool TouchHold::Holding() const {
  if (!IsActiveAndEnabled() || (_until >= 0 && Time::UnscaledTime() >= _until)) return false;
  return !whileModalShadeShows || ModalShade::AnyShows();
}

}  // namespace velmora

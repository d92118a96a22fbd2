/*
 * Holds touches back for 0.6 seconds on enabling, unless a click is under way.
 */
#include "ui/windows/spending_button.h"

#include "engine/canvas/button.h"
#include "engine/input/touch_hold.h"
#include "engine/scene/node.h"

namespace velmora {

void SpendingButton::OnEnable() {
  if (Button::AnyClicking()) return;
  OwnNode().GetOrAdd<TouchHold>()->HoldFor(kSeconds);
}

}  // namespace velmora

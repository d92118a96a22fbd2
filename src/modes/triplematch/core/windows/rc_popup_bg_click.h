#pragma once

#include "engine/core/callback.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

// On a window's root: a tap on the bare background, not on anything in front of it, calls Handle.
class RcPopupBgClickMgr : public Component, public PointerClickHandler {
 public:
  void OnPointerClick(const PointerEvent& event) override;

  Action<> Handle;
};

}  // namespace velmora

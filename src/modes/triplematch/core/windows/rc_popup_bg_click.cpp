/*
 * Casts a ray at the tap's position and runs Handle, if one is set, only when the frontmost hit is
 * this component's own node.
 */
#include "modes/triplematch/core/windows/rc_popup_bg_click.h"

#include "engine/input/raycaster.h"

namespace velmora {

void RcPopupBgClickMgr::OnPointerClick(const PointerEvent& event) {
  const Ref<Raycaster> raycaster = Get<Raycaster>();
  if (!raycaster) return;
  const std::vector<RaycastHit> hits = raycaster->Raycast(event.position);
  if (!hits.empty() && hits.front().node.Get() == &OwnNode() && Handle) Handle();
}

}  // namespace velmora

/*
 * Passes the framework's component types to RegisterComponents in one list; a new type must be
 * added there to be registered by this call.
 */
#include "framework/register.h"

#include "framework/events/scene_subject.h"
#include "framework/scene/scene_components.h"
#include "framework/screens/mesh_button.h"
#include "framework/screens/screen_fitters.h"
#include "framework/screens/shield_button.h"

namespace velmora {

void RegisterFramework() {
  RegisterComponents<SceneSubject, PositionFollower, DistanceWatcher, ShieldButtonOnClick, MeshButton, AdaptiveScreen,
                     MultiResolution>();
}

}  // namespace velmora

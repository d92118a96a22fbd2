#include "framework/register.h"

#include "framework/events/scene_subject.h"
#include "framework/scene/scene_components.h"

namespace velmora {

void RegisterFramework() { RegisterComponents<SceneSubject, PositionFollower, DistanceWatcher>(); }

}  // namespace velmora

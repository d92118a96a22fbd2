#include "framework/core/sub_system_tm.h"

#include "engine/scene/engine.h"

namespace velmora {

bool SubSystemTM::Delay::await_resume() const {
  // This may be the last owner, and the routine is about to go on inside one of the subsystem's methods.
  if (!system->Enable) Engine::Instance().Post([held = system] {});
  return system->Enable;
}

}  // namespace velmora

/*
 * Lists the component classes to register, which here is Arrow alone.
 */
#include "services/register.h"

#include "engine/scene/component_class.h"
#include "services/screens/arrow.h"

namespace velmora {

void RegisterServices() { RegisterComponents<Arrow>(); }

}  // namespace velmora

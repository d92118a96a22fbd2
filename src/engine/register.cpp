#include "engine/register.h"

#include "engine/scene/rect_transform.h"

namespace velmora {

void RegisterEngine() { RegisterComponent<RectTransform>(); }

}  // namespace velmora

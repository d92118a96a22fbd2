#include "engine/canvas/canvas_element.h"

namespace velmora {

CanvasParts CanvasParts::Of(const Node& node) {
  CanvasParts parts;
  for (Component* component : node.ComponentSpan()) {
    if (component == node.RectOrNull()) continue;
    if (auto* element = dynamic_cast<CanvasElement*>(component)) element->Join(parts);
  }
  return parts;
}

}  // namespace velmora

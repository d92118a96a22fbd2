#include "engine/canvas/canvas_element.h"

#include <array>
#include <bit>
#include <cstdint>

#include "engine/scene/component_class.h"

namespace velmora {
namespace {

// Whether a component is an element of a canvas is a matter of its class alone, and a canvas asks it of every component
// of every node that it paints or searches for a touch, in every frame: each class is told once, by its cast, and
// looked up after. The table holds a few hundred classes; past them a class is cast every time.
CanvasElement* AsElement(Component& component) {
  struct Told {
    const ComponentClass* type = nullptr;
    bool element = false;
  };
  constexpr size_t kSlots = 1024, kMostProbed = 16;
  thread_local std::array<Told, kSlots> told;
  const ComponentClass* type = &component.Class();
  const size_t start = std::hash<const void*>{}(type) ^ (reinterpret_cast<uintptr_t>(type) >> 6);
  for (size_t probe = 0; probe < kMostProbed; ++probe) {
    Told& slot = told[(start + probe) % kSlots];
    if (slot.type == type) return slot.element ? static_cast<CanvasElement*>(&component) : nullptr;
    if (slot.type) continue;
    CanvasElement* element = dynamic_cast<CanvasElement*>(&component);
    slot = {type, element != nullptr};
    return element;
  }
  return dynamic_cast<CanvasElement*>(&component);
}

}  // namespace

CanvasParts CanvasParts::Of(const Node& node) {
  CanvasParts parts;
  for (Component* component : node.ComponentSpan()) {
    if (component == node.RectOrNull()) continue;
    if (CanvasElement* element = AsElement(*component)) element->Join(parts);
  }
  return parts;
}

}  // namespace velmora

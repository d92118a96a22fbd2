#pragma once

#include <string_view>

#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "engine/scene/component_class.h"

namespace velmora {

// Makes the layout's nodes under the parent, with a window of the class on its root. Empty, with an engine error, when
// the layout or the class is missing, and then nothing is left under the parent.
template <class Window>
Ref<Window> MakeWindow(std::string_view path, const LayoutPtr& layout, Node* parent, const ComponentClass* type,
                       std::string_view className) {
  if (!layout) {
    EngineErrors::Report("UIRoot.CreateWindow, cannot find window resource : {}", path);
    return nullptr;
  }
  const Ref<Node> node = layout->Instantiate(parent);
  const Ref<Window> window = type ? node->Add(*type).As<Window>() : nullptr;
  if (!window) {
    EngineErrors::Report("Cant find UIWindow: {}, check the name or remove any outter namespace.", className);
    DestroyNow(node);
  }
  return window;
}

}  // namespace velmora

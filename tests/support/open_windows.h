#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ui/windows/ui_manager.h"

namespace velmora {

// The paths of the windows that are open, in order: a tap that opened or closed one changes them.
inline std::vector<std::string> OpenWindowNames() {
  std::vector<std::string> names;
  for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
    if (window && window->IsWindowOpened()) names.push_back(window->WindowName());
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace velmora

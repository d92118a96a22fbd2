#pragma once

#include <span>
#include <string_view>

#include "ui/windows/window_kinds.h"

namespace velmora {

struct StartupWindow {
  std::string_view path;
  UIWindowLayer layer = UIWindowLayer::Normal;
  UIWindowType type = UIWindowType::Normal;
};

// The windows that are known from the start. Features add their own with UIManager::AddWindowMeta.
std::span<const StartupWindow> StartupWindows();

}  // namespace velmora

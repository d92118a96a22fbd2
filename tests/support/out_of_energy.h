#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drive/driver.h"
#include "liveops/core/activities/activity_helper.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

// Runs out of energy `times` over, each time closing whatever the offer of that turn opened, and returns which of the
// given windows were opened. Offers that the server's own list opened take their turns in between.
inline std::set<std::string> WindowsOfferedWhenEnergyRunsOut(Driver& game, const std::vector<std::string_view>& windows,
                                                             int times) {
  std::set<std::string> offered;
  UIManager& ui = UIManager::Instance();
  for (int time = 0; time < times; ++time) {
    ActivityHelper::PopEnergyActivity();
    game.Wait(1);
    for (const std::string_view window : windows) {
      if (ui.GetOpenedWindowByPath(window)) offered.emplace(window);
    }
    ui.CloseAllWindows();
    game.Step(2);
  }
  return offered;
}

}  // namespace velmora

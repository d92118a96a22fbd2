#pragma once

#include <string>
#include <vector>

#include "framework/core/manager.h"
#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora::ScrewScripts {

// One button of the screw debug panel: its title, and what it does with the texts of the two input fields.
using DebugCfg = ScrewMatchGameManager::DebugCfg;

// One tab of the panel. A tab with a name switches the model's tab group instead of showing entries; the first tab
// never has one, since switching rebuilds the tabs and shows the first again.
struct DebugTabCfg {
  std::string TitleStr;
  std::optional<std::vector<DebugCfg>> Cfg;
  int Idx = 0;
  std::string tabName;
};

// The screw mode's debug panel's tabs, and the ready-made entry lists of the screw, tile and triple-match modes and
// of the time offset.
class DebugModel : public Manager<DebugModel> {
 public:
  // Hides the debug button in a tester's build.
  bool CloseDebug = false;
  std::optional<std::vector<DebugTabCfg>> Cfg;
  std::string TabName = "all";

  void Init();
  // Whatever the tab group, the same tabs.
  std::vector<DebugTabCfg> GetCfg() const { return GetAllCfg(); }
  // A tab for each of the mode lists and one for each feature that offers entries.
  std::vector<DebugTabCfg> GetAllCfg() const;

  static std::vector<DebugCfg> GetTimeOffsetDebugCfg();
  static std::vector<DebugCfg> GetConfigScrew();
  static std::vector<DebugCfg> GetConfigTile();
  static std::vector<DebugCfg> GetConfigTM();
};

}  // namespace velmora::ScrewScripts

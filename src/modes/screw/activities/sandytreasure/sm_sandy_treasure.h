#pragma once

#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/sandytreasure/sand_config.h"
#include "liveops/sandytreasure/sand_windows.h"
#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora::ScrewScripts {

struct SMSandyTreasureConfigManager : SandyTreasure::SandConfigModule<SMSandyTreasureConfigManager> {
  SMSandyTreasureConfigManager()
      : SandConfigModule({"sm_config_activity_sandytreasure", "Configs/UserGroup/sm_activity_sandytreasure", 51}) {}
};

struct SMActivitySandyTreasureConfigManager : SandyTreasure::ActivityConfigSheets,
                                              Singleton<SMActivitySandyTreasureConfigManager> {};

// The screw mode's treasure: every won screw level earns shovels, counted as the player's next screw level. Arming a
// new run draws its chests afresh, and the home's queue asks for the join popup and the main window in two checks.
extern const SandTraits kScrewSandTreasure;

namespace SMActivitySandyTreasureManager {
SandTreasureActivity& Instance();
// For testers: forget every run's record; set the shovels held.
std::vector<ScrewMatchGameManager::DebugCfg> GetDebugCfg();
}  // namespace SMActivitySandyTreasureManager

class SandyTreasurePopController : public SandTreasurePop {
 public:
  SandyTreasurePopController() : SandTreasurePop(kScrewSandTreasure) {}
};
class SandyTreasurePopInfoController : public SandTreasurePopInfo {
 public:
  SandyTreasurePopInfoController() : SandTreasurePopInfo(kScrewSandTreasure) {}
};
class SandyTreasureButtonController : public SandTreasureButton {
 public:
  SandyTreasureButtonController() : SandTreasureButton(kScrewSandTreasure) {}
};
class SandyTreasureMainController : public SandTreasureMain {
 public:
  SandyTreasureMainController() : SandTreasureMain(kScrewSandTreasure) {}
};

void RegisterSMSandyTreasure();

}  // namespace velmora::ScrewScripts

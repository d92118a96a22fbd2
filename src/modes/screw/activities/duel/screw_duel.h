#pragma once

#include "framework/core/singleton.h"
#include "liveops/golfvs/duel_activity.h"
#include "liveops/golfvs/golf_config.h"
#include "liveops/golfvs/golf_windows.h"

namespace velmora {
class StorageSMGolfVSActivity;
}

#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora::ScrewScripts {

// The screw duel's sheets.
struct SMGolfVSConfigManager : ContestSheets::ContestModule<SMGolfVSConfigManager, GolfVs::ActivityConfig> {
  SMGolfVSConfigManager() : ContestModule({"sm_config_activity_golf_vs", "Configs/UserGroup/sm_activity_Golf_VS", 50}) {
    AddSheet<GolfVs::RewardsGolfVS>("RewardsGolfVS");
  }
};
struct SMActivityGolfVSConfigManager : GolfVs::ActivityConfigSheets, Singleton<SMActivityGolfVSConfigManager> {};

// The screw mode's duel: every screw level, replays too, is a try; its free lives come once an activity; a won
// battle level's windows hand over to the screw victory.
class SMActivityGolfVSManager : public DuelActivity<StorageSMGolfVSActivity>,
                                public Singleton<SMActivityGolfVSManager> {
 public:
  static const DuelActivityTraits<StorageSMGolfVSActivity> kTraits;
  static const DuelLook kLook;

  SMActivityGolfVSManager() : DuelActivity(kTraits) {}

  // For testers: forget every duel record, set the player's balls.
  std::vector<ScrewMatchGameManager::DebugCfg> GetDebugCfg();
};

void RegisterScrewDuel();

}  // namespace velmora::ScrewScripts

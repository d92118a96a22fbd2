#pragma once

#include "framework/core/singleton.h"
#include "liveops/trophyrank/trophy_config.h"
#include "liveops/trophyrank/trophy_contest.h"
#include "liveops/trophyrank/trophy_windows.h"
#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora::ScrewScripts {

// The screw trophy contest's sheets.
struct SMTrophyRankConfigManager : TrophyRank::TrophyConfigModule<SMTrophyRankConfigManager> {
  SMTrophyRankConfigManager()
      : TrophyConfigModule({"sm_config_activity_trophy_rank", "Configs/UserGroup/sm_activity_trophy_rank", 51}) {}
};
struct SMActivityTrophyRankConfigManager : TrophyRank::ActivityConfigSheets,
                                           Singleton<SMActivityTrophyRankConfigManager> {};

// The screw mode's trophy contest: every won screw level earns a trophy, and its level costs a screw life.
class SMActivityTrophyRankManager : public TrophyContest, public Singleton<SMActivityTrophyRankManager> {
 public:
  static const TrophyTraits kTraits;

  SMActivityTrophyRankManager() : TrophyContest(kTraits) {}

  // The three windows of the screw home's queue, at most one of them a local day: the start popup for a player who
  // has not joined, the board for one who has (not in the queue's pass that granted the start popup), and the final
  // board in the reward time until it is claimed.
  bool CanShowUIPop();
  bool CanShowUIMain();
  bool CanShowUIRewards();

  // For testers: forget every record, set the player's score, open the final board.
  std::vector<ScrewMatchGameManager::DebugCfg> GetDebugCfg();

  // The start popup was granted in this pass of the queue.
  bool uiPopOpened = false;

 private:
  // Whether a window of the queue may open at all today: at home, open, and not yet today.
  bool MayPopToday();
  void Granted(std::string_view kind);
};

// Its windows, which the screw scope finds by their layouts' names.
class TrophyPopController : public TrophyPop {
 public:
  TrophyPopController() : TrophyPop(SMActivityTrophyRankManager::kTraits) {}
};
class TrophyMainController : public TrophyMain {
 public:
  TrophyMainController() : TrophyMain(SMActivityTrophyRankManager::kTraits) {}
};
class TrophyRewardsController : public TrophyRewards {
 public:
  TrophyRewardsController() : TrophyRewards(SMActivityTrophyRankManager::kTraits) {}
};
class TrophyCollectController : public TrophyCollect {
 public:
  TrophyCollectController() : TrophyCollect(SMActivityTrophyRankManager::kTraits) {}
};
class TrophyRankButtonController : public TrophyEntrance {
 public:
  TrophyRankButtonController() : TrophyEntrance(SMActivityTrophyRankManager::kTraits) {}
};

void RegisterScrewTrophy();

}  // namespace velmora::ScrewScripts

/*
 * Plugs the calendar into the rest of the game. One call registers the check of its table, its
 * config module and its windows, then fills the level flow's port, the popup step on the way home
 * and the lobby's entry. The port holds no state of its own: each call goes straight to the one
 * manager, so there is nothing here to keep in step with it.
 */
#include "liveops/dailychallengenew/register.h"

#include <memory>

#include "app/home_popups.h"
#include "configs/table_checks.h"
#include "home/lobby/ports.h"
#include "liveops/core/config_hub/module_checks.h"
#include "liveops/dailychallengenew/challenge_new_config.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"

namespace velmora {
namespace {

// A box's amount without its item would pay short.
void CheckChallengeNewModule(const Json& table) {
  ModuleChecks::RequirePairs(table, "rewardsdaily", "RewardIds", "Nums");
}

// The manager is made as it is first asked, and lives as long as the game.
struct LevelsOfTheCalendar : NewChallengeLevelsPort {
  static NewChallengeLevelsPort& Calendar() { return ActivityDailyChallengeNewManager::Instance(); }
  int CurLevelId() const override { return Calendar().CurLevelId(); }
  RowPtr<TableLevelConfig> GetLevelConfig(int levelId) const override { return Calendar().GetLevelConfig(levelId); }
  RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout, int difficultyLevel, int adjust) const override {
    return Calendar().GetDynamicDifficulty(layout, difficultyLevel, adjust);
  }
  std::string GetLevelIdString() const override { return Calendar().GetLevelIdString(); }
  int GetWinCoin() const override { return Calendar().GetWinCoin(); }
  int GetWinKeys() const override { return Calendar().GetWinKeys(); }
  void LevelComplete() override { Calendar().LevelComplete(); }
};

}  // namespace

void RegisterDailyChallengeNew() {
  TableChecks::RegisterFile("Configs/UserGroup/daily_challenge_new", &CheckChallengeNewModule);
  RegisterConfigModule<DailyChallengeNewConfigManager>();
  RegisterDailyChallengeNewWindows();
  newChallengeLevels.Emplace<LevelsOfTheCalendar>();
  // The manager is looked up inside the lambda, when the step runs, so filling the step does not
  // make the manager yet.
  backHomePopups.Fill("ActivityDailyChallengeNewCanShowUI",
                      [] { return ActivityDailyChallengeNewManager::Instance().CanShowUI(); });
  lobbyEntries.Fill("DailyChallengeNew", &DailyChallengeNewInletController::JoinLobby);
}

}  // namespace velmora

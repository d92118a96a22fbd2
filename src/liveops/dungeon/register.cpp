/*
 * Plugs the flower and the paris dungeon into the registries through which the game reaches them.
 * RegisterDungeons first hands over the table checks and config modules, then fetches one manager
 * per dungeon, registers the windows and views both share, and wires each manager to its ports.
 * Last come the home buttons and the popups asked for on the way home, which look up their dungeon
 * when they are called.
 */
#include "liveops/dungeon/register.h"

#include <memory>

#include "app/home_popups.h"
#include "configs/table_checks.h"
#include "engine/core/lent.h"
#include "game/tile/props/dungeon_seats.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/config_hub/module_checks.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/dungeon/dungeon_views.h"
#include "liveops/dungeon/dungeon_windows.h"

namespace velmora {
namespace {

// A box without its row would pay nothing, an amount without an item a short box, a map without a run no map.
void CheckDungeonModule(const Json& table) {
  using namespace ModuleChecks;
  RequirePairs(table, "rewardsdungeon", "RewardIds", "Nums");
  RequireNamed(table, "mapping", "ActivityId", "activityconfig");
}

// One manager stands behind all four ports, so levels, board, screens and scene work on the same
// state. The description brings the dungeon's own seats, which keeps the two from filling each
// other's.
void WirePorts(ActivityDungeonManager& manager, const DungeonDescription& description) {
  RegisterActivity(manager);
  // The ports hold the manager, which lives as long as the game.
  description.levels->Set(Lent<DungeonLevelsPort>(manager));
  description.board->Set(Lent<DungeonBoardPort>(manager));
  description.screens->Set(Lent<DungeonScreensPort>(manager));
  description.scene->Set(Lent<DungeonScenePort>(manager));
}

}  // namespace

void RegisterDungeons() {
  TableChecks::RegisterFile("Configs/UserGroup/activity_flower_dungeon", &CheckDungeonModule);
  TableChecks::RegisterFile("Configs/UserGroup/activity_paris_dungeon", &CheckDungeonModule);
  RegisterConfigModule<FlowerDungeonConfigManager>();
  RegisterConfigModule<ParisDungeonConfigManager>();
  ActivityDungeonManager& flower = ActivityDungeonManager::Flower();
  ActivityDungeonManager& paris = ActivityDungeonManager::Paris();
  RegisterDungeonWindows();
  RegisterDungeonViews();
  WirePorts(flower, Describe(Dungeon::Flower));
  WirePorts(paris, Describe(Dungeon::Paris));
  // The entry is filed under the manager's Guid, and the callback names its dungeon by constant,
  // so it captures nothing that could expire.
  leftHomeEntries.Fill(flower.Guid(),
                       [](Node* parent) { return DungeonButtonController::CreateHomeUI(Dungeon::Flower, parent); });
  leftHomeEntries.Fill(paris.Guid(),
                       [](Node* parent) { return DungeonButtonController::CreateHomeUI(Dungeon::Paris, parent); });
  // CanShowUI runs at each call of the popup check, not here, so the answer follows the state at
  // that time.
  backHomePopups.Fill("ActivityFlowerDungeonCanShowUI", [] { return ActivityDungeonManager::Flower().CanShowUI(); });
  backHomePopups.Fill("ActivityParisDungeonCanShowUI", [] { return ActivityDungeonManager::Paris().CanShowUI(); });
}

}  // namespace velmora

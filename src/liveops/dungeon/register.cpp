#include "liveops/dungeon/register.h"

#include <memory>

#include "app/backhome/home_popups.h"
#include "configs/table_checks.h"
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

// The ports hold the manager, which lives as long as the game.
template <class PortType>
std::shared_ptr<PortType> Borrow(ActivityDungeonManager& manager) {
  return std::shared_ptr<PortType>(std::shared_ptr<void>(), static_cast<PortType*>(&manager));
}

void Wire(ActivityDungeonManager& manager, Port<DungeonLevelsPort>& levels, Port<DungeonBoardPort>& board,
          Port<DungeonScreensPort>& screens, Port<DungeonScenePort>& scene) {
  RegisterActivity(manager);
  levels.Set(Borrow<DungeonLevelsPort>(manager));
  board.Set(Borrow<DungeonBoardPort>(manager));
  screens.Set(Borrow<DungeonScreensPort>(manager));
  scene.Set(Borrow<DungeonScenePort>(manager));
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
  Wire(flower, flowerDungeonLevels, flowerDungeonBoard, flowerDungeonScreens, flowerDungeonScene);
  Wire(paris, parisDungeonLevels, parisDungeonBoard, parisDungeonScreens, parisDungeonScene);
  leftHomeEntries.Fill(flower.Guid(),
                       [](Node* parent) { return DungeonButtonController::CreateHomeUI(Dungeon::Flower, parent); });
  leftHomeEntries.Fill(paris.Guid(),
                       [](Node* parent) { return DungeonButtonController::CreateHomeUI(Dungeon::Paris, parent); });
  backHomePopups.Fill("ActivityFlowerDungeonCanShowUI", [] { return ActivityDungeonManager::Flower().CanShowUI(); });
  backHomePopups.Fill("ActivityParisDungeonCanShowUI", [] { return ActivityDungeonManager::Paris().CanShowUI(); });
}

}  // namespace velmora

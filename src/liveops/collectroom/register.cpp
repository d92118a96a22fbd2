#include "liveops/collectroom/register.h"

#include <memory>

#include "app/home_popups.h"
#include "configs/table_checks.h"
#include "engine/core/lent.h"
#include "liveops/collectroom/collect_room_config.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/collectroom/collect_room_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/config_hub/module_checks.h"

namespace velmora {
namespace {

// A chest's amount without its item, or an item without one, would pay a short chest; a group without a run, none.
void CheckCollectRoomModule(const Json& table) {
  using namespace ModuleChecks;
  RequirePairs(table, "chests", "Rewards", "RewardsCount");
  RequireNamed(table, "common", "ActivityId", "activityconfig");
}

}  // namespace

void RegisterCollectRoom() {
  TableChecks::RegisterFile("Configs/UserGroup/collection_room", &CheckCollectRoomModule);
  RegisterConfigModule<CollectRoomConfigManager>();
  ActivityCollectRoomManager& room = ActivityCollectRoomManager::Instance();
  RegisterActivity(room);
  RegisterCollectRoomWindows();
  leftHomeEntries.Fill(room.Guid(),
                       [](Node* parent) { return UICollectionRoomButtonController::CreateHomeUI(parent); });
  // The ports hold the manager, which lives as long as the game.
  collectRoomLevels.Set(Lent<CollectRoomLevelsPort>(room));
  collectRoomActivity.Set(Lent<CollectRoomActivityPort>(room));
  collectRoomScreens.Set(Lent<CollectRoomScreensPort>(room));
  collectRoomState.Set(Lent<CollectRoomStatePort>(room));
  collectRoomLobby.Set(Lent<CollectRoomLobbyPort>(room));
  collectRoomGuides.Set(Lent<CollectRoomGuidesPort>(room));
  backHomePopups.Fill("CollectRoomCanShowFinishOrReward",
                      [] { return ActivityCollectRoomManager::Instance().CanShowFinishOrReward(); });
  backHomePopups.Fill("CollectRoomCanShowUI", [] { return ActivityCollectRoomManager::Instance().CanShowUI(); });
}

}  // namespace velmora

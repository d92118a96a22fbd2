#include "liveops/collectroom/register.h"

#include "configs/table_checks.h"
#include "liveops/collectroom/collect_room_config.h"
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
}

}  // namespace velmora

/*
 * Connects the live-ops singletons to callers that know only the port interfaces. The adapters
 * hold no state and look up their singleton on each call, so they always answer from its current
 * data. RegisterLiveOpsCore registers the config modules, puts the adapters into their ports and
 * registers the popup component.
 */
#include "liveops/core/register.h"

#include "configs/core/ports.h"
#include "framework/services/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "liveops/core/modules/level_ab_test_module.h"
#include "liveops/core/modules/level_data_module.h"
#include "liveops/core/modules/slot_module.h"
#include "liveops/core/new_event_popup.h"
#include "network/analytics/ports.h"
#include "sdk/ad_config/ad_config_manager.h"

namespace velmora {
namespace {

struct HubGroups final : BiConfigHubPort {
  OrderedMap<std::string, std::string> GetStatusInfo() const override {
    return ConfigHubManager::Instance().GetStatusInfo();
  }
};

struct HubLevelLoop final : ConfigLevelLoopPort {
  int GetCurLevel(int levelNumber) const override {
    return ActivityLeveldataManager::Instance().GetCurLevel(levelNumber);
  }
};

struct HubSlot final : ConfigSlotPort {
  // SlotRow derives from SlotCommon, so the copy keeps just the common part and drops the group
  // columns. The caller gets a value of its own, or nullopt when no row matches the player's
  // sub-group.
  std::optional<SlotCommon> GetCommon() const override {
    const RowPtr<SlotRow> row = SlotConfigHandle::Instance().GetCommon();
    return row ? std::optional<SlotCommon>(*row) : std::nullopt;
  }
};

struct ActivityList final : ActivityListPort {
  void RequestActivityInfosFromServer() override { ActivityManager::Instance().RequestActivityInfosFromServer(); }
};

}  // namespace

void RegisterLiveOpsCore() {
  RegisterConfigModule<AdConfigManager>();
  RegisterConfigModule<SlotConfigManager>();
  RegisterConfigModule<LeveldataConfigManager>();
  RegisterConfigModule<LevelABTestConfigManager>();

  // Installing an adapter asks nothing of the singleton behind it; that is first reached when the
  // port is called.
  biConfigHub.Emplace<HubGroups>();
  configLevelLoop.Emplace<HubLevelLoop>();
  configSlot.Emplace<HubSlot>();
  activityList.Emplace<ActivityList>();

  RegisterComponents<UIPopupNewEventController>();
}

}  // namespace velmora

#include "liveops/threegiftpack/register.h"

#include "app/backhome/home_popups.h"
#include "configs/table_checks.h"
#include "engine/scene/component_class.h"
#include "game/tile/screens/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/config_hub/module_checks.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/threegiftpack/three_gift_windows.h"

namespace velmora {

// A pack without a row would be read as no pack; an amount without an item, or an item without one, as a short pack.
void CheckThreeGiftPackModule(const Json& table) {
  using namespace ModuleChecks;
  RequirePairs(table, "rewardsthree", "RewardIds", "Nums");
  RequireNamed(table, "activityconfig", "RewardId", "rewardsthree");
  RequireNamed(table, "activityconfig", "SuperRewardId", "rewardsthree");
  RequireNamed(table, "mapping", "ActivityId", "activityconfig");
}

void RegisterThreeGiftPacks() {
  TableChecks::RegisterFile("Configs/UserGroup/activity_three_giftpack", &CheckThreeGiftPackModule);
  TableChecks::RegisterFile("Configs/UserGroup/activity_three_giftpackbee", &CheckThreeGiftPackModule);
  RegisterConfigModule<ThreeGiftPackConfigManager>();
  RegisterConfigModule<ThreeGiftPackBeeConfigManager>();
  ActivityThreeGiftPackManager& packs = ActivityThreeGiftPackManager::ThreeGiftPack();
  ActivityThreeGiftPackManager& bee = ActivityThreeGiftPackManager::ThreeGiftPackBee();
  RegisterActivity(packs);
  RegisterActivity(bee);

  backHomePopups.Fill("ThreeGiftPackCanShowUI",
                      [] { return ActivityThreeGiftPackManager::ThreeGiftPack().CanShowUI(); });
  backHomePopups.Fill("ThreeGiftPackBeeCanShowUI",
                      [] { return ActivityThreeGiftPackManager::ThreeGiftPackBee().CanShowUI(); });
  coinShortageOffers.Fill("ThreeGiftPack", [](CoinShortage where) {
    return ActivityThreeGiftPackManager::ThreeGiftPack().ShowThreeGiftPack(static_cast<int>(where));
  });
  coinShortageOffers.Fill("ThreeGiftPackBee", [](CoinShortage where) {
    return ActivityThreeGiftPackManager::ThreeGiftPackBee().ShowThreeGiftPack(static_cast<int>(where));
  });
  rightHomeEntries.Fill(packs.Guid(), [](Node* parent) {
    return ThreeGiftPackButtonController::CreateHomeUI(ActivityThreeGiftPackManager::ThreeGiftPack(), parent);
  });
  rightHomeEntries.Fill(bee.Guid(), [](Node* parent) {
    return ThreeGiftPackButtonController::CreateHomeUI(ActivityThreeGiftPackManager::ThreeGiftPackBee(), parent);
  });

  RegisterComponents<ThreeGiftPackMainController, ThreeGiftPackBeeMainController, ThreeGiftPackCollectController,
                     ThreeGiftPackBeeCollectController, ThreeGiftPackButtonController>();
}

}  // namespace velmora

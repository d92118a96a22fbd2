#include "liveops/threegiftpack/register.h"

#include "app/backhome/home_popups.h"
#include "engine/scene/component_class.h"
#include "game/tile/screens/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/threegiftpack/three_gift_windows.h"

namespace velmora {

void RegisterThreeGiftPacks() {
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

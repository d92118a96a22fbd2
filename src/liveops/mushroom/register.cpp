/*
 * Connects the baskets to the app: config module, window components, activity, lobby entrance and
 * the popup check on the way back home.
 */
#include "liveops/mushroom/register.h"

#include "app/home_popups.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/mushroom/mushroom_windows.h"

namespace velmora {

void RegisterMushroom() {
  RegisterConfigModule<MushroomConfigManager>();
  RegisterComponents<UIMushroomPopController, UIMushroomRewardsController, UIPopupMushroomController,
                     MushroomRewardTip>();
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  RegisterActivity(baskets);
  // Filled under the activity's Guid; the function may return null while no run is active.
  leftHomeEntries.Fill(baskets.Guid(), [](Node* parent) { return UIPopupMushroomController::CreateHomeUI(parent); });
  backHomePopups.Fill("ActivityMushroomCanShowUI", [] { return ActivityMushroomManager::Instance().CanShowUI(); });
}

}  // namespace velmora

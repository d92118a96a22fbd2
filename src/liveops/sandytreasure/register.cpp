/*
 * Adds the tile mode's sand treasure to the config modules, components, activities and home slots.
 * Everything is tied to kTileSandTreasure, whose single activity SandTreasureActivity::Of returns.
 */
#include "liveops/sandytreasure/register.h"

#include "app/home_popups.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/sandytreasure/sand_views.h"
#include "liveops/sandytreasure/sand_windows.h"

namespace velmora {

void RegisterSandyTreasure() {
  RegisterConfigModule<SandyTreasureConfigManager>();
  RegisterComponents<SandyTreasurePopController, SandyTreasurePopInfoController, SandyTreasureButtonController,
                     SandyTreasureMainController, P_SandyTreasureBase, P_SandyTreasureGridItemBase,
                     P_SandyTreasureSourceItemBase, P_SandyTreasureTargetItemBase, P_SandyTreasureAniItemBase,
                     P_SandyTreasureChestAniItemBase, P_SandyTreasureBoxBase, P_SandyTreasureChestItemBase,
                     ChestShowQiPao>();
  SandTreasureActivity& treasure = SandTreasureActivity::Of(kTileSandTreasure);
  RegisterActivity(treasure);
  // The slot's key is the Guid, which is the activity type from the traits. The callback takes no
  // capture and names the traits itself, so it does not depend on the local reference above.
  leftHomeEntries.Fill(treasure.Guid(),
                       [](Node* parent) { return SandTreasureButton::CreateHomeUI(kTileSandTreasure, parent); });
  backHomePopups.Fill("ActivitySandyTreasureCanShowUI",
                      [] { return SandTreasureActivity::Of(kTileSandTreasure).CanShowUI(); });
}

}  // namespace velmora

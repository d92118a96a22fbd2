/*
 * Hooks both passes into the game through one shared routine that takes a pass's traits. The
 * component types are registered first; then each pass gets its config module, activity, home
 * entrance, home popup check and shop port. The callbacks and the port hold no pass state: on each
 * call they look the pass up again from its traits.
 */
#include "liveops/battle_pass/register.h"

#include "app/home_popups.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_inlet.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/battle_pass/pass_reward_cell.h"
#include "liveops/battle_pass/pass_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/config_hub/config_module.h"
#include "shop/core/ports.h"

namespace velmora {
namespace {

struct PassShop final : PassShopPort {
  explicit PassShop(const PassTraits& traits) : traits(traits) {}
  std::optional<int> TryGetShopId() const override { return PassActivity::Of(traits).TryGetShopId(); }
  void OpenBuyWindow() override { PassActivity::Of(traits).OpenBuyWindow(); }

  // Held by reference, as in the callbacks below, so Register needs traits that outlive the port
  // and the entries. The two namespace-scope constants do.
  const PassTraits& traits;
};

void Register(const PassTraits& traits, std::string_view homePopup, Port<PassShopPort>& shop) {
  PassActivity& pass = PassActivity::Of(traits);
  RegisterConfigModule(pass.ConfigModule());
  RegisterActivity(pass);
  rightHomeEntries.Fill(traits.activityType,
                        [&traits](Node* parent) { return PassInlet::CreateHomeUI(traits, parent); });
  // The entry is a question asked again on each call, so its answer follows the pass's state at
  // that moment rather than at registration.
  backHomePopups.Fill(homePopup, [&traits] { return PassActivity::Of(traits).CanShowUI(); });
  shop.Emplace<PassShop>(traits);
}

}  // namespace

void RegisterBattlePasses() {
  RegisterComponents<UIBattlePassMainController, UIBattleCatPassMainController, ActivityBattlePassItem,
                     ActivityBattleCatPassItem, UIBattlePassBuyController, UIBattleCatPassBuyController,
                     UIBattlePassPermitController, UIBattleCatPassPermitController, UIGoldPassRewardController,
                     BattlePassInletController, BattleCatPassInletController>();
  // The battle pass is asked first on the way home, and its offer is put first in the shop, under the second's.
  Register(kBattlePass, "BattlePassCanShowUI", battlePassShop);
  Register(kBattleCatPass, "BattleCatPassCanShowUI", battleCatPassShop);
}

}  // namespace velmora

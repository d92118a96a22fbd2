#include "liveops/threegiftpack/register.h"

#include "app/home_popups.h"
#include "configs/table_checks.h"
#include "engine/scene/component_class.h"
#include "game/tile/screens/base/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/config_hub/module_checks.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/threegiftpack/three_gift_windows.h"

namespace velmora {
namespace {

using ModuleChecks::Named;
using ModuleChecks::Pairs;

// A pack without a row would be read as no pack; an amount without an item, or an item without one, as a short pack.
constexpr ModuleChecks::Rule kPackRules[] = {
    Pairs("rewardsthree", "RewardIds", "Nums"),
    Named("activityconfig", "RewardId", "rewardsthree"),
    Named("activityconfig", "SuperRewardId", "rewardsthree"),
    Named("mapping", "ActivityId", "activityconfig"),
};

// Both offers register alike: the popup on the way home, the offer when coins run short, and the entry.
template <ActivityThreeGiftPackManager& (*kOffer)()>
void RegisterPack(std::string_view module, std::string_view showPopup, std::string_view shortage) {
  TableChecks::RegisterFile(module, &CheckThreeGiftPackModule);
  RegisterActivity(kOffer());
  backHomePopups.Fill(showPopup, [] { return kOffer().CanShowUI(); });
  coinShortageOffers.Fill(shortage,
                          [](CoinShortage where) { return kOffer().ShowThreeGiftPack(static_cast<int>(where)); });
  rightHomeEntries.Fill(kOffer().Guid(),
                        [](Node* parent) { return ThreeGiftPackButtonController::CreateHomeUI(kOffer(), parent); });
}

}  // namespace

void CheckThreeGiftPackModule(const Json& table) { ModuleChecks::Require(table, kPackRules); }

void RegisterThreeGiftPacks() {
  RegisterConfigModule<ThreeGiftPackConfigManager>();
  RegisterConfigModule<ThreeGiftPackBeeConfigManager>();
  RegisterPack<&ActivityThreeGiftPackManager::ThreeGiftPack>("Configs/UserGroup/activity_three_giftpack",
                                                             "ThreeGiftPackCanShowUI", "ThreeGiftPack");
  RegisterPack<&ActivityThreeGiftPackManager::ThreeGiftPackBee>("Configs/UserGroup/activity_three_giftpackbee",
                                                                "ThreeGiftPackBeeCanShowUI", "ThreeGiftPackBee");
  RegisterComponents<ThreeGiftPackMainController, ThreeGiftPackBeeMainController, ThreeGiftPackCollectController,
                     ThreeGiftPackBeeCollectController, ThreeGiftPackButtonController>();
}

}  // namespace velmora

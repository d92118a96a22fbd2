/*
 * Configures the shared energy window for the screw mode through one constant table of values and
 * callbacks. The window's constructor hands this table to the base class, so the screw lives,
 * price, shop and video settings are chosen here without overriding any method.
 */
#include "modes/screw/screens/home/screw_energy_window.h"

#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// Serves both the window's level check and the video's change reason, so the two report the same
// count.
int PassedLevels() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

}  // namespace

// The callbacks fetch singletons and storage when called, not while this static table is being
// built, so they need not exist at startup and each call reads current values.
const EnergyWindowTraits UIBuyEnergyController::kTraits{
    .path = SMUINameConst::UIBuyEnergy,
    .lives = []() -> Lives& { return EnergyModel::Instance(); },
    .buyRefill = [](Action<> onClose) { return EnergyModel::Instance().BuyEnergyWithDiamond(std::move(onClose)); },
    .refillPrice = [] { return EnergyModel::Instance().BuyEnergyCoin(); },
    .rotationLives = [] { return EnergyModel::Instance().GerRvEnergy(); },
    .setting = [](std::string_view key) { return GlobalConfigManager::Instance().GetNumValue(key); },
    .passedLevels = &PassedLevels,
    .hasPaid = [] { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() > 0; },
    .openShop = [] { ScrewScripts::UIShopMainController::OpenShopUI(/*isShowBg=*/false, "energy"); },
    .coin = ResourceId::SMCoin,
    .videoPlacement = RV_ForEnergy_SCREW,
    .videoReason =
        [] {
          // Built at call time so that it carries the level count of that moment.
          return ItemChangeReasonArgs(ItemChangeReason::SmitemChangeReasonAds, std::to_string(PassedLevels()),
                                      std::to_string(ToInt(ResourceId::SMEnergy)), RV_ForEnergy_SCREW);
        },
    .videoOnlyAtFullPrice = false,
    .videoPaysPromisedLives = ResourceId::SMEnergy,
    .showsPack = false,
    .afterRefill =
        [] { StorageManager::GetStorage<StorageSMHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds()); },
    .onClosed = nullptr,
    .videoAtAnyLevel = true,
};

}  // namespace velmora::ScrewScripts

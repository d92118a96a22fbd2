/*
 * Sells the screw mode's three gift offer by handing the shared manager one table of settings and
 * callbacks, then hooking that manager into the screw mode. Registration connects it to the home
 * button, the home popup queue and the coin shortfall hook. A shortfall travels from ClientUtils
 * through ShowThreeGiftPack into the shared manager, and the table's shop callback can lead on to
 * the screw shop. Prices, purchases and records stay with the shop model and the activity storage,
 * which the callbacks reach.
 */
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"

#include "app/scenes/scene_fsm.h"
#include "configs/table_checks.h"
#include "engine/scene/component_class.h"
#include "framework/events/event_enum.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/threegiftpack/register.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// Names both the table's main window and the popup queue's slot, so the two cannot drift apart.
constexpr auto kMain = SMUINameConst::ThreeGiftPackMainPath;

void OpenShopAfterShortfall(int sourceType) {
  // The source is the plain int that the shortfall hook made from a ConsumeSource, so the
  // enumerators are cast to match it. Any other source opens nothing.
  if (sourceType == static_cast<int>(ConsumeSource::BoosterPurchase) ||
      sourceType == static_cast<int>(ConsumeSource::KeepPlaying)) {
    UIManager::Instance().OpenWindow(SMUINameConst::UIShop, {});
  }
}

// The callbacks look their singletons up when called, so building this table touches neither the
// config manager nor the shop model.
const ThreeGiftTraits kSMThreeGiftPack{
    .activityType = SMActivityTypes::ThreeGiftPack,
    .module = []() -> ConfigManagerBase& { return SMThreeGiftPackConfigManager::Instance(); },
    .records = []() -> ThreeGiftTraits::Records& {
      return ActivityEntityBase::ActivityStorageData().ActivitySMThreeGiftPack();
    },
    .paidEvent = EventEnum::OnIAPItemPaidForSM,
    .offerCredits = true,
    .reason = ItemChangeReason::SmitemChangeReasonThreegiftpack,
    .mainWindow = kMain,
    .collectWindow = "ScrewExport/ScrewMatch/Activities/SMThreeGiftPack/Prefabs/SMThreeGiftPackCollect",
    .homeButton = "ScrewExport/ScrewMatch/Activities/SMThreeGiftPack/Prefabs/SMUIPopupThreeGiftPack",
    .collectedEvent = "SMThreeGiftPackGetReward",
    .mainHideState = "disappear",
    .collectHideState = "",
    .iconEvent = GameEventType::SmgameEventTileThreegiftpackIcon,
    .joinEvent = GameEventType::SmgameEventTileThreegiftpackJoin,
    .levels = ActivityOpening::Levels::Screw,
    .price = [](int shopId) { return ShopModel::Instance().GetPrice(shopId); },
    .purchase = [](int shopId) { ShopModel::Instance().Purchase(shopId); },
    .levelNumber = &SMActivityHelper::GetCurLevel,
    .openShopAfterShortfall = &OpenShopAfterShortfall,
    .flyCollected = [] { return SceneFsm::Instance().GetCurrSceneType() != StatusType::SMGame; },
    .popsWhenOutOfEnergy = false,
    .popupOpensWindow = false,
    .endsHomePopup = true,
    .coinAtlas = "SMGameUI",
    .coinIcon = "ui_common_icon_jinbidui",
    .discountText = "",
    .discountLabel = "Root/BuyButton/BuyAll/Text",
    .offerItem = "ScrewExport/ScrewMatch/Activities/SMThreeGiftPack/Prefabs/p_SMThreeGiftPackItem",
    .collectItem = "ScrewExport/ScrewMatch/Activities/SMThreeGiftPack/Prefabs/p_SMThreeGiftPackCollectItem",
    .fixedSlots = false,
    .offerAmount = &ResData::GetResNumShow,
};

}  // namespace

ActivityThreeGiftPackManager& SMActivityThreeGiftPackManager::Instance() {
  // Built on the first call and never deleted, so references to it, such as the one given to
  // RegisterActivity, hold until the process ends.
  static auto* const manager = new ActivityThreeGiftPackManager(kSMThreeGiftPack);
  return *manager;
}

bool SMActivityThreeGiftPackManager::ShowThreeGiftPack(int sourceType) {
  return Instance().ShowThreeGiftPack(sourceType);
}

std::vector<ScrewMatchGameManager::DebugCfg> SMActivityThreeGiftPackManager::GetDebugCfg() {
  return {{"清楚活动数据", [](const std::string&, const std::string&) { Instance().ClearCache(); }}};
}

void RegisterSMThreeGiftPack() {
  TableChecks::RegisterFile("Configs/UserGroup/sm_activity_three_giftpack", &CheckThreeGiftPackModule);
  RegisterConfigModule<SMThreeGiftPackConfigManager>();
  ActivityThreeGiftPackManager& packs = SMActivityThreeGiftPackManager::Instance();
  RegisterActivity(packs);
  // The enum becomes an int here because the manager's ShowThreeGiftPack, like the table's shop
  // callback, works with plain ints.
  ClientUtils::showThreeGiftPack = [](ConsumeSource source) {
    return SMActivityThreeGiftPackManager::ShowThreeGiftPack(static_cast<int>(source));
  };
  // The condition is worked out when the queue asks, not at registration.
  HomePopupSlots().Fill(kMain, {[] { return SMActivityThreeGiftPackManager::Instance().CanShowUI(); }});
  // The entry is keyed by the manager's Guid, so the manager has to exist by now.
  SMActivityHelper::FillRightHomeEntry(packs.Guid(), SMRightAuxItemBaseSortType::ThreeGiftPack, [](Node* parent) {
    return ThreeGiftPackButtonController::CreateHomeUI(SMActivityThreeGiftPackManager::Instance(), parent);
  });
  RegisterScrewWindows<SMThreeGiftPackMainController, SMThreeGiftPackCollectController>();
}

}  // namespace velmora::ScrewScripts

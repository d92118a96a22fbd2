/*
 * Runs the 3D mode's three gift pack offer from the server's data to the sale. Server data binds
 * the activity, sets up the offer and picks its packs; the run's stored record then holds whether
 * it is unlocked, whether it is bought and when it last popped up. IsOpen joins these with the
 * activity's state and guards the popup, the shortfall window and the purchase. A payment event is
 * matched to one of the packs, the record is marked bought, and the rest runs after the window's
 * hide, or at once when no window is open.
 */
#include "modes/triplematch/activities/threegift/tm_three_gift.h"

#include "app/modes.h"
#include "app/ports.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "engine/data/format.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "modes/triplematch/activities/threegift/tm_three_gift_windows.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "shop/core/shop_model.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::Activity::TMThreeGiftPack {
namespace {

using Pack = ThreeGiftPackOffer::Pack;
using Offers = ActivityTMThreeGiftPackManager;

constexpr int kTimedItemType = static_cast<int>(ItemType::AddDuration);

SpritePtr ItemSprite(int itemId) { return ItemModel::Instance().GetItemSprite(itemId); }

// A timed item's units as a duration, anything else as a count.
std::string AmountText(int itemId, int count) {
  const auto config = ItemModel::Instance().GetConfigById(itemId);
  if (config && config->Type == kTimedItemType && config->Param.size() >= 2) {
    // Param[1] is the length of one unit in seconds, turned into milliseconds: a count of 2 with
    // 1800 gives 3,600,000, one hour. Widening count first keeps the whole product in 64 bits; 600
    // units of 3600 seconds make 2,160,000,000 milliseconds, more than a 32-bit int holds. A timed
    // item with fewer than two params is shown as a plain count.
    return CommonUtils3::FormatPropItemTime(int64_t{count} * config->Param[1] * 1000);
  }
  return FormatValue(count, "N0");
}

int MainLevel() { return RcModel::Instance().GetMainLevel(); }

bool InModeLobby() { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }

// The small store, for a player who opened the offer for lack of coins.
void OpenStoreAfterShortfall(int sourceType) {
  if (sourceType == Offers::kPropShortage || sourceType == Offers::kReviveShortage)
    ModeOf(GameMode::TripleMatch).OpenStorePartPopup();
}

// The window is the tile mode's: a four- and a five-item pack keep the places that it gives them, and the buy-all line
// is its sentence around the discount.
const ThreeGiftTraits kTMThreeGiftPack{
    .activityType = kThreePackType,
    .module = []() -> ConfigManagerBase& { return TMThreePackConfigManager::Instance(); },
    .records = []() -> ThreeGiftTraits::Records& { return Configure::GetData().ActivityTMThreeGiftPack(); },
    .paidEvent = EventEnum::OnIAPItemPaid,
    .offerCredits = false,
    .reason = ItemChangeReason::TmThreegiftpackhat,
    .mainWindow = TMThreeGiftPackMainController::UIPrefabPath,
    .collectWindow = TMThreeGiftPackCollectController::UIPrefabPath,
    .homeButton = UIEntrance::kAsset,
    .collectedEvent = EventEnum::TMThreeGiftPackGetReward,
    .mainHideState = "ThreeGiftPackMain_hide",
    .collectHideState = "ThreeGiftPackCollect_idle",
    .iconEvent = GameEventType::GameEventTileThreegiftpackhatIcon,
    .joinEvent = GameEventType::GameEventTileThreegiftpackhatJoin,
    .price = [](int shopId) { return ShopModel::Instance().GetPrice(shopId); },
    .purchase = [](int shopId) { ShopModel::Instance().Purchase(shopId); },
    .levelNumber = &MainLevel,
    .openShopAfterShortfall = &OpenStoreAfterShortfall,
    .flyCollected = &InModeLobby,
    .popsWhenOutOfEnergy = false,
    .offerItem = "ZoderurAzedozo/RcBusiness/TMThreeGiftPack/Prefabs/p_TMThreeGiftPackItem",
    .collectItem = "ZoderurAzedozo/RcBusiness/TMThreeGiftPack/Prefabs/p_TMThreeGiftPackCollectItem",
    .itemSprite = &ItemSprite,
    .amountText = &AmountText,
    .collectPrefix = "",
};

// Once the pack is marked bought: in the mode's lobby its items fly to their bars.
void Complete(Pack pack) {
  // The sale is already recorded by now, so leaving early on another lobby view skips only the
  // flight and the event.
  if (lobby->View() != LobbyView::TMHome) return;
  if (InModeLobby()) Offers::Instance().ShowRewardAni(pack);
  EventDispatcher::Instance().DispatchEvent(EventEnum::TMThreeGiftPackGetReward);
}

}  // namespace

ActivityTMThreeGiftPackManager::ActivityTMThreeGiftPackManager() : _offer(kTMThreeGiftPack) {}

bool ActivityTMThreeGiftPackManager::Init() {
  if (!ActivityModel::Init()) return false;
  activityEntrance = UIEntrance::Register(kEntranceName, [] { return Offers::Instance().IsShowEntrance(); });
  return true;
}

void ActivityTMThreeGiftPackManager::Dispose() {
  LogoutEntrance(activityEntrance);
  _listening.Clear();
  ActivityModel::Dispose();
}

void ActivityTMThreeGiftPackManager::InitFromServerData(const std::string& activityId, const std::string& activityType,
                                                        uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime,
                                                        bool manualEnd, const std::string& configJson,
                                                        const std::string& activitySubType, Activity::Mode activityMode,
                                                        const std::string& userData) {
  ActivityModel::InitFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd, configJson,
                                    activitySubType, activityMode, userData);
  // The record is found by the entity's key, so nothing below may run without a bound entity.
  if (!HasEntity()) return;
  if (!IsInited) {
    // IsInited stays false when SetUp fails, so the next server data tries again. After a success
    // the offer is not set up a second time, but UpdateOfferState still runs for each new piece of
    // server data.
    IsInited = _offer.SetUp(StorageThreeGiftPack());
    if (IsInited) Listen();
  }
  UpdateOfferState();
}

// One listener serves: once a purchase has been delivered the offer is bought, and later ones change nothing.
void ActivityTMThreeGiftPackManager::Listen() {
  // Both InitFromServerData and UpdateOfferState may call this in one run; the Empty test keeps
  // the handler from being added twice.
  if (_listening.Empty()) _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &Offers::OnBuySuccessEvent));
}

void ActivityTMThreeGiftPackManager::OnActivityStateUpdate(State, State) { UpdateOfferState(); }

// Until the activity is open with its files, the offer follows the group's mapping; from then on it stays.
void ActivityTMThreeGiftPackManager::UpdateOfferState() {
  if (!HasEntity()) return;
  StorageThreeGiftPackActivity& record = StorageThreeGiftPack();
  // Both halves are needed to freeze the choice. An unlocked record whose files have not come yet
  // still gets a new choice, and so does a record that was never unlocked, even if the activity is
  // open.
  if (record.IsActivityUnlock() && IsActivityOpened(true)) return;
  if (!_offer.GetCommon()) return;
  _offer.Rechoose(record);
  if (_offer.Current()) Listen();
  // Set even when no pack was chosen; IsOpen and IsShowEntrance test Current on their own for that
  // case.
  record.SetIsActivityUnlock(true);
}

bool ActivityTMThreeGiftPackManager::IsActivityOpened(bool isDependRes) {
  // The reward stage counts as closed for this offer, whatever the base would say, so the entrance
  // and the popup both end with it.
  if (IsActivityInReward(true)) return false;
  return ActivityModel::IsActivityOpened(isDependRes);
}

void ActivityTMThreeGiftPackManager::OpenActivityMainUI() { TMThreeGiftPackMainController::Show(nullptr); }

StorageThreeGiftPackActivity& ActivityTMThreeGiftPackManager::StorageThreeGiftPack() {
  return *Traits().records().GetOrAdd(StorageKey());
}

bool ActivityTMThreeGiftPackManager::IsOpen() {
  if (!HasEntity() || !_offer.Current()) return false;
  StorageThreeGiftPackActivity& record = StorageThreeGiftPack();
  // Asks for the files as well, since this guards the popups and the sale. IsShowEntrance passes
  // false instead, so it can be true earlier, while the files are still missing.
  return record.IsActivityUnlock() && IsActivityOpened(true) && !record.IsBuy();
}

bool ActivityTMThreeGiftPackManager::IsShowEntrance() {
  if (!HasEntity() || !_offer.Current()) return false;
  StorageThreeGiftPackActivity& record = StorageThreeGiftPack();
  return record.IsActivityUnlock() && IsActivityOpened(false) && !record.IsBuy();
}

std::optional<ThreeGiftPackModel> ActivityTMThreeGiftPackManager::GetThreeGiftPackModel() {
  return IsOpen() ? _offer.BuildModel() : std::nullopt;
}

// The interval is counted in 64 bits: PopupTime seconds in milliseconds pass 32 bits from about 25 days on.
bool ActivityTMThreeGiftPackManager::CanShowUI() {
  if (!IsOpen()) return false;
  const int64_t now = APIManager::Instance().GetServerTime();
  StorageThreeGiftPackActivity& record = StorageThreeGiftPack();
  // The time is stored only when the popup is due, so a refused check does not push the next one
  // back.
  if (!_offer.PopupDue(record, now)) return false;
  record.SetLastPopTime(now);
  TMThreeGiftPackMainController::Show(nullptr);
  return true;
}

bool ActivityTMThreeGiftPackManager::ShowThreeGiftPack(int sourceType) {
  if (!IsOpen()) return false;
  TMThreeGiftPackMainController::Show(std::make_shared<TMThreeGiftPackMainUIData>(sourceType));
  return true;
}

void ActivityTMThreeGiftPackManager::popEnergyActivity() {
  if (IsOpen()) TMThreeGiftPackMainController::Show(nullptr);
}

// The shop has paid the pack out before it says so; here the offer only ends.
void ActivityTMThreeGiftPackManager::OnBuySuccessEvent(const BaseEvent& event) {
  if (!IsOpen()) return;
  const auto shopRow = event.datas.TryGet<RowPtr<TableShop>>(0);
  if (!shopRow || !*shopRow) return;
  // The model has to be read before IsBuy is set: from that moment IsOpen is false and
  // GetThreeGiftPackModel returns nothing.
  const auto model = GetThreeGiftPackModel();
  if (!model) return;
  // A payment for some other shop item may arrive here too; an id that matches none of this
  // offer's packs leaves the record untouched.
  const Pack pack = ThreeGiftPackOffer::Match(*model, (*shopRow)->id);
  if (!pack) return;
  StorageThreeGiftPack().SetIsBuy(true);
  // The pack is captured by value because the window may run this after its hide, when the local
  // model is gone.
  Action<> complete = [pack] { Complete(pack); };
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<TMThreeGiftPackMainController>();
  // An open window takes over the completion and runs it once it has closed. Without a window it
  // runs right here, so one sale does not complete twice.
  if (window) return window->OnBuyThreeGiftPackSuccess(*shopRow, std::move(complete));
  complete();
}

void ActivityTMThreeGiftPackManager::ShowRewardAni(const Pack& pack) {
  if (!pack) return;
  Node* from = IFRcRootLevelButton::GetTopView();
  // Stops at the shorter of the two lists: three ids with two numbers fly two items.
  for (size_t i = 0; i < pack->RewardIds.size() && i < pack->Nums.size(); ++i) {
    ResFlyFunc::Instance().PlayItemAdd(pack->RewardIds[i], pack->Nums[i], from);
  }
}

void ActivityTMThreeGiftPackManager::DisposeOnActivityMainUIClose(int sourceType) {
  Traits().openShopAfterShortfall(sourceType);
}

void ActivityTMThreeGiftPackManager::BITileThreegiftpackIcon() {
  GameBIManager::Instance().SendGameEvent(Traits().iconEvent, std::to_string(MainLevel()));
}

void ActivityTMThreeGiftPackManager::BITileThreegiftpackJoin() {
  GameBIManager::Instance().SendGameEvent(Traits().joinEvent, std::to_string(MainLevel()));
}

void ActivityTMThreeGiftPackManager::ClearCache() {
  Traits().records().Clear();
  if (HasEntity()) StorageThreeGiftPack();
}

}  // namespace velmora::Activity::TMThreeGiftPack

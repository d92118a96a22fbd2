/*
 * Runs a timed offer for the tile mode, once for each of two trait tables, and pays out what the
 * shop reports as sold. The activity framework's calls set the offer up, unlock its stored record
 * and later show it; Buyable gates each path that opens the offer window. A paid shop row comes to
 * OnBuySuccessEvent, which credits the wallet before the collect window opens. The record, kept by
 * ActivityId, holds what these steps share: the unlock, the purchase and the last popup. Init must
 * come first, since it subscribes to the payments.
 */
#include "liveops/threegiftpack/three_gift_manager.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/threegiftpack/three_gift_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "shop/core/shop_model.h"
#include "shop/window/ui_shop_main_controller.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Pack = ThreeGiftPackOffer::Pack;

std::string TilePrice(int shopId) { return ShopModel::Instance().GetPrice(shopId); }
void TilePurchase(int shopId) { ShopModel::Instance().Purchase(shopId); }
int TileLevel() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
bool OutsideTileLevel() { return SceneFsm::Instance().GetCurrSceneType() != StatusType::Game; }

// Only a shortfall leads on to the shop: 1 opens it with false, 2 with true, and 0 matches neither
// line and opens nothing.
void OpenTileShop(int sourceType) {
  if (sourceType == ActivityThreeGiftPackManager::kPropShortage) UIShopMainController::OpenShopUI(false, "boost");
  if (sourceType == ActivityThreeGiftPackManager::kReviveShortage) UIShopMainController::OpenShopUI(true, "boost");
}

std::vector<ActivityThreeGiftPackManager*>& AllManagers() {
  static std::vector<ActivityThreeGiftPackManager*> managers;
  return managers;
}

// The offer keeps a reference to its table, so a table must live as long as its manager. Fields
// not set here take the defaults in ThreeGiftTraits: popupOpensWindow stays true and endsHomePopup
// false, so CanShowUI opens the window itself and closing it reports nothing to the way home.
const ThreeGiftTraits kThreeGiftPack{
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
    .module = []() -> ConfigManagerBase& { return ThreeGiftPackConfigManager::Instance(); },
    .records = []() -> ThreeGiftTraits::Records& {
      return ActivityEntityBase::ActivityStorageData().ActivityThreeGiftPack();
    },
    .paidEvent = EventEnum::OnIAPItemPaid,
    .offerCredits = true,
    .reason = ItemChangeReason::Threegiftpack,
    .mainWindow = "UI/Activities/ThreeGiftPack/Prefabs/ThreeGiftPackMain",
    .collectWindow = "UI/Activities/ThreeGiftPack/Prefabs/ThreeGiftPackCollect",
    .homeButton = "UI/Activities/ThreeGiftPack/Prefabs/UIPopupThreeGiftPack",
    .collectedEvent = "ThreeGiftPackGetReward",
    .mainHideState = "ThreeGiftPackMain_hide",
    .collectHideState = "ThreeGiftPackCollect_idle",
    .iconEvent = GameEventType::GameEventTileThreegiftpackIcon,
    .joinEvent = GameEventType::GameEventTileThreegiftpackJoin,
    .price = &TilePrice,
    .purchase = &TilePurchase,
    .levelNumber = &TileLevel,
    .openShopAfterShortfall = &OpenTileShop,
    .flyCollected = &OutsideTileLevel,
};

// Shares its paidEvent with the table above, so both managers hear every payment and each must
// tell by the shop id whether the row is its own. The records are separate, so each offer has its
// own bought mark and popup time.
const ThreeGiftTraits kThreeGiftPackBee{
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACKBEE",
    .module = []() -> ConfigManagerBase& { return ThreeGiftPackBeeConfigManager::Instance(); },
    .records = []() -> ThreeGiftTraits::Records& {
      return ActivityEntityBase::ActivityStorageData().ActivityThreeGiftPackBee();
    },
    .paidEvent = EventEnum::OnIAPItemPaid,
    .offerCredits = true,
    .reason = ItemChangeReason::Threegiftpackbee,
    .mainWindow = "UI/Activities/ThreeGiftPackBee/Prefabs/ThreeGiftPackBeeMain",
    .collectWindow = "UI/Activities/ThreeGiftPackBee/Prefabs/ThreeGiftPackBeeCollect",
    .homeButton = "UI/Activities/ThreeGiftPackBee/Prefabs/UIPopupThreeGiftPackBee",
    .collectedEvent = "ThreeGiftPackBeeGetReward",
    .mainHideState = "ThreeGiftPackBeeMain_hide",
    .collectHideState = "ThreeGiftPackBeeCollect_hide",
    .iconEvent = GameEventType::GameEventTileThreegiftpackbeeIcon,
    .joinEvent = GameEventType::GameEventTileThreegiftpackbeeJoin,
    .price = &TilePrice,
    .purchase = &TilePurchase,
    .levelNumber = &TileLevel,
    .openShopAfterShortfall = &OpenTileShop,
    .flyCollected = &OutsideTileLevel,
    .offerItem = "UI/Activities/ThreeGiftPackBee/Prefabs/p_ThreeGiftPackBeeItem",
    .collectItem = "UI/Activities/ThreeGiftPackBee/Prefabs/p_ThreeGiftPackBeeCollectItem",
};

}  // namespace

ActivityThreeGiftPackManager& ActivityThreeGiftPackManager::ThreeGiftPack() {
  static auto* const manager = new ActivityThreeGiftPackManager(kThreeGiftPack);
  return *manager;
}

ActivityThreeGiftPackManager& ActivityThreeGiftPackManager::ThreeGiftPackBee() {
  static auto* const manager = new ActivityThreeGiftPackManager(kThreeGiftPackBee);
  return *manager;
}

ActivityThreeGiftPackManager::ActivityThreeGiftPackManager(const ThreeGiftTraits& traits) : _offer(traits) {
  AllManagers().push_back(this);
}

ActivityThreeGiftPackManager* ActivityThreeGiftPackManager::ForWindow(std::string_view windowPath) {
  // Managers join the list only when constructed, so both are made first; otherwise a lookup
  // before the first use of one would miss its windows.
  ThreeGiftPack();
  ThreeGiftPackBee();
  for (ActivityThreeGiftPackManager* manager : AllManagers()) {
    const ThreeGiftTraits& traits = manager->Traits();
    if (windowPath == traits.mainWindow || windowPath == traits.collectWindow || windowPath == traits.homeButton) {
      return manager;
    }
  }
  return nullptr;
}

void ActivityThreeGiftPackManager::Init() {
  ActivityEntityBase::Init();
  // The offer outlives a start of the game; each start's activity manager has a list of its own to join.
  _uiReady = false;
  // Subscribes once even if Init runs again without Release. With two subscriptions one payment
  // would be handled twice: the first call marks the offer bought, and the second would take the
  // late path and credit the pack again.
  if (_listening.Empty())
    _listening.Add(Traits().paidEvent, Bind(this, &ActivityThreeGiftPackManager::OnBuySuccessEvent));
}

void ActivityThreeGiftPackManager::Release() {
  ActivityEntityBase::Release();
  _listening.Clear();
}

void ActivityThreeGiftPackManager::InitFromServerData(const ActivityServerData& data) {
  TakeServerData(data, _publicConfig);
}

// IsInited takes SetUp's answer, so while no offer is found it stays false and a later call tries
// again. _uiReady keeps those retries from joining the energy list twice.
void ActivityThreeGiftPackManager::InitServerDataFinish() {
  if (IsInited) return;
  InitUI();
  IsInited = _offer.SetUp(StorageThreeGiftPack());
}

void ActivityThreeGiftPackManager::InitUI() {
  Windows();
  if (!std::exchange(_uiReady, true) && Traits().popsWhenOutOfEnergy) {
    ActivityManager::Instance().AddEnergyPopActivity(this);
  }
}

// Registers its windows, again if the window manager has been made anew since.
UIManager& ActivityThreeGiftPackManager::Windows() const {
  UIManager& windows = UIManager::Instance();
  windows.AddWindowMeta(Traits().mainWindow, UIWindowLayer::Normal, UIWindowType::PopupTip);
  windows.AddWindowMeta(Traits().collectWindow, UIWindowLayer::Normal, UIWindowType::PopupTip);
  windows.AddWindowMeta(Traits().homeButton, UIWindowLayer::Normal, UIWindowType::Normal);
  return windows;
}

// Settles the offer when the activity unlocks. A record already unlocked in an open activity keeps
// its offer, so later calls don't swap the packs under the player; otherwise the current mapping
// is taken again.
void ActivityThreeGiftPackManager::UpdateActivityState() {
  const auto& current = _offer.Current();
  if (!current || !OpenTypePasses(*current)) return;
  StorageThreeGiftPackActivity& record = StorageThreeGiftPack();
  if (record.IsActivityUnlock() && IsOpen()) return;
  // Without a mapping, Rechoose would set the record's offer to 0, so the call ends here and the
  // record stays as it was.
  if (!_offer.GetCommon()) return;
  // The reference named current points at the offer's own field, which this call replaces; the
  // null check above no longer covers it afterwards.
  _offer.Rechoose(record);
  record.SetIsActivityUnlock(true);
}

// Adds the record on first use, so asking is also a write. The key is ActivityId: a new run gets a
// record of its own, and the id must be known before the call.
StorageThreeGiftPackActivity& ActivityThreeGiftPackManager::StorageThreeGiftPack() {
  return *Traits().records().GetOrAdd(ActivityId);
}

// A purchase doesn't end this state: IsBuy is asked in Buyable, not here. The record is read last,
// so an offer that fails the earlier checks adds none.
bool ActivityThreeGiftPackManager::IsOpen() {
  const auto& current = _offer.Current();
  if (!current || !OpenTypePasses(*current)) return false;
  if (!IsActivityOpened() && !IsActivityInReward()) return false;
  return StorageThreeGiftPack().IsActivityUnlock();
}

// Stricter than IsOpen: reward time counts as open, but nothing is sold in it or after a purchase.
bool ActivityThreeGiftPackManager::Buyable() {
  return IsOpen() && !IsActivityInReward() && !StorageThreeGiftPack().IsBuy();
}

bool ActivityThreeGiftPackManager::IsShowEntrance() { return Buyable(); }

std::optional<ThreeGiftPackModel> ActivityThreeGiftPackManager::GetThreeGiftPackModel() {
  return Buyable() ? _offer.BuildModel() : std::nullopt;
}

// A payment is delivered exactly once, when the shop announces it. One that the offer can take buys the offer; one
// that lands while it can't (closed, in its reward time, not yet set up after a restart, or bought already) is still
// paid out, as the pack of the module that the row sells.
void ActivityThreeGiftPackManager::OnBuySuccessEvent(const BaseEvent& event) {
  const auto shopRow = event.datas.TryGet<RowPtr<TableShop>>(0);
  if (!shopRow || !*shopRow) return;
  const int shopId = (*shopRow)->id;
  if (const auto model = GetThreeGiftPackModel()) {
    if (const Pack pack = ThreeGiftPackOffer::Match(*model, shopId)) {
      OnBuySuccess(pack);
      return OpenCollect(pack, *shopRow);
    }
  }
  // Null for a row that this module doesn't sell, such as another offer's purchase, which is then
  // ignored.
  if (const Pack pack = _offer.FindPackSoldAs(shopId)) DeliverLate(pack, *shopRow);
}

void ActivityThreeGiftPackManager::OnBuySuccess(const Pack& pack) {
  if (!IsOpen() || !pack) return;
  const ResList rewards = ThreeGiftPackOffer::Rewards(*pack);
  if (Traits().offerCredits && !rewards.empty()) UserData::Instance().AddRes(rewards, {Traits().reason});
  StorageThreeGiftPack().SetIsBuy(true);
}

void ActivityThreeGiftPackManager::DeliverLate(const Pack& pack, const RowPtr<TableShop>& shopRow) {
  Log::Info("{}: pack {} paid while the offer could not take it; delivered", Guid(), pack->Id);
  const ResList rewards = ThreeGiftPackOffer::Rewards(*pack);
  if (Traits().offerCredits && !rewards.empty()) UserData::Instance().AddRes(rewards, {Traits().reason});
  // Marks the run bought only if the shop row sells one of the current offer's four packs; a pack
  // from elsewhere in the module leaves this offer for sale. The id check keeps
  // StorageThreeGiftPack from adding a record under an empty key.
  if (_offer.BuildModel() && ThreeGiftPackOffer::Match(*_offer.BuildModel(), shopRow->id) && !ActivityId.empty()) {
    StorageThreeGiftPack().SetIsBuy(true);
  }
  OpenCollect(pack, shopRow);
}

// Only shows the pack; both callers have credited it already. An open offer window is handed the
// collect step as a callback; without one the step runs at once.
void ActivityThreeGiftPackManager::OpenCollect(const Pack& pack, const RowPtr<TableShop>& shopRow) {
  const std::string collectWindow(Traits().collectWindow);
  Windows();
  // Captures copies, since the callback may run after this function and its arguments are gone.
  Action<> collect = [collectWindow, pack] { UIManager::Instance().OpenWindow(collectWindow, true, {pack}); };
  const auto window =
      UIManager::Instance().GetOpenedWindowByPath(Traits().mainWindow).As<ThreeGiftPackMainController>();
  if (window) return window->OnBuyThreeGiftPackSuccess(shopRow, std::move(collect));
  collect();
}

void ActivityThreeGiftPackManager::ShowRewardAni(const Pack& pack) {
  if (!pack) return;
  ResList rewards = ThreeGiftPackOffer::Rewards(*pack);
  if (!rewards.empty()) BackHomeControl::StartResUpdateAnim(std::move(rewards));
}

// Where the home's queue opens the window, it asks only at home.
bool ActivityThreeGiftPackManager::CanShowUI() {
  if (!Traits().popupOpensWindow && !SceneFsm::Instance().IsInHome()) return false;
  if (!Buyable()) return false;
  const int64_t now = APIManager::Instance().GetServerTime();
  StorageThreeGiftPackActivity& record = StorageThreeGiftPack();
  if (!_offer.PopupDue(record, now)) return false;
  // The interval starts when the popup is granted, not when it is closed. The check thus changes
  // state: asked again at once, it answers false while PopupTime is above zero.
  record.SetLastPopTime(now);
  if (!Traits().popupOpensWindow) {
    ExecuteActivityChange();
    return true;
  }
  Windows().OpenWindow(Traits().mainWindow, true, {});
  return true;
}

// Neither asks nor restarts the popup interval, so a shortfall can show the offer soon after a
// popup.
bool ActivityThreeGiftPackManager::ShowThreeGiftPack(int sourceType) {
  if (!Buyable()) return false;
  Windows().OpenWindow(Traits().mainWindow, false, {sourceType});
  return true;
}

void ActivityThreeGiftPackManager::DisposeOnActivityMainUIClose(int sourceType) {
  if (Traits().endsHomePopup && SceneFsm::Instance().IsInHome()) BackHomeControl::FinishCurrentPop();
  if (Traits().openShopAfterShortfall) Traits().openShopAfterShortfall(sourceType);
}

void ActivityThreeGiftPackManager::PopEnergyActivity() {
  ActivityEntityBase::PopEnergyActivity();
  if (Traits().popsWhenOutOfEnergy && Buyable()) Windows().OpenWindow(Traits().mainWindow, true, {});
}

bool ActivityThreeGiftPackManager::OpenTypePasses(const ThreeGift::ActivityConfig& row) const {
  return ActivityOpening::Unlocking(row, Traits().levels).UnlockPasses();
}

std::string ActivityThreeGiftPackManager::LevelText() const {
  return Traits().levelNumber ? std::to_string(Traits().levelNumber()) : std::string();
}

void ActivityThreeGiftPackManager::BITileThreegiftpackIcon() {
  GameBIManager::Instance().SendGameEvent(Traits().iconEvent, LevelText());
}

void ActivityThreeGiftPackManager::BITileThreegiftpackJoin() {
  GameBIManager::Instance().SendGameEvent(Traits().joinEvent, LevelText());
}

// Empties the whole dictionary, not just this run's entry; the offer already taken up stays in
// memory.
void ActivityThreeGiftPackManager::ClearCache() {
  if (IsOpen()) Traits().records().Clear();
}

}  // namespace velmora

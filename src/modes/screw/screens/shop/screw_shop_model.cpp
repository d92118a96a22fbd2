/*
 * Runs the screw store on top of the shared ShopCore: it hands over paid goods, picks the rows for
 * the shop's pages and decides which newcomer or revive pack is on offer. kScrewShop lends the
 * core this mode's tables, events and purchase record. After a payment GetIPAReward books it,
 * finds the goods by product type, puts them in the wallet and then shows them. The pack offers
 * live in the stored PushPackData, which GetInfo advances while answering and purchases move on,
 * so asking for an offer is not a plain read.
 */
#include "modes/screw/screens/shop/screw_shop_model.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/utils/common_utils3.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/format.h"
#include "engine/timing/clock.h"
#include "liveops/core/activities/activity_helper.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/core/shop_rows.h"
#include "shop/offers/first_pay_showings.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// This and the next are ids of settings, not levels; Setting looks up the level stored under them.
constexpr int kReviveGiftFromLevel = 37;
constexpr int kNewcomerFromLevel = 39;
constexpr int kReviveLists = 3;
constexpr int kOnceIds[] = {99, 100};

const GlobalConfigManager& Tables() { return GlobalConfigManager::Instance(); }
StorageSMHome& Home() { return *StorageManager::GetStorage<StorageSMHome>(); }
StorageSMPushPackData& Packs() { return Home().PushPackData(); }
StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }
int PassedLevels() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }
// A missing config manager or setting reads as 0, and a level gate of 0 holds nobody back.
int Setting(int id) {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  return configs ? configs->GetConstConfig(id, false).value_or(0) : 0;
}

// The screw rows derive from the shared row type, but a list of one is not a list of the other, so
// the pointers are converted into a new list for the core.
Rows<velmora::TableShop> AllRows() {
  const Rows<TableShop>& rows = Tables().GetTableShop();
  return {rows.begin(), rows.end()};
}

// The record is the one inside StorageSMHome, so what the core books through it stays with the
// screw mode.
const ShopTraits kScrewShop{
    .paidEvent = ShopModel::kPaidEvent,
    .failedEvent = ShopModel::kFailedEvent,
    .rows = &AllRows,
    .byId = [](int id) -> RowPtr<velmora::TableShop> { return Tables().GetTableShopByID(id); },
    .byProductId = [](std::string_view id) -> RowPtr<velmora::TableShop> {
      return Tables().GetTableShopByPruchaseId(id);
    },
    .iapLevels = []() -> const Rows<TableIAPLevel>& { return Tables().GetTableIapLevels(); },
    .record = []() -> StorageShop& { return Home().ShopData(); },
};

RowPtr<TablePack> PackOf(int packId) {
  const Rows<TablePack>& packs = Tables().GetTablePack();
  const auto found = std::ranges::find_if(packs, [&](const auto& pack) { return pack->id == packId; });
  if (found == packs.end()) {
    Log::Error("No screw pack {}", packId);
    return nullptr;
  }
  return *found;
}

// Searches by the shop row that was paid for, where PackOf searches by the pack's own id. Finding
// nothing is not logged, and the first match wins.
RowPtr<TablePack> PackSoldAs(int shopId) {
  const Rows<TablePack>& packs = Tables().GetTablePack();
  const auto found = std::ranges::find_if(packs, [&](const auto& pack) { return pack->shopItemId == shopId; });
  return found == packs.end() ? nullptr : *found;
}

ResList Items(const std::vector<int>& ids, const std::vector<int>& counts) {
  ResList items;
  // Stops at the shorter column: three ids with two counts give two items.
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) items.emplace_back(ids[i], counts[i]);
  return items;
}

ResList BundleItems(int shopId) {
  const auto bundle = Tables().GetTableBundleByShopID(shopId);
  return bundle ? Items(bundle->bundleItemList, bundle->bundleItemCountList) : ResList();
}

// Valid places are 0 to kReviveLists - 1. Another index gives null, which DrawFrom turns into -1,
// so a new list needs both a case here and a higher kReviveLists.
const std::vector<int>* ReviveList(const Ad::SMPackPush& row, int index) {
  switch (index) {
    case 0: return &row.ReviveGift1;
    case 1: return &row.ReviveGift2;
    case 2: return &row.ReviveGift3;
    default: return nullptr;
  }
}

// Draws one pack id with equal use of the list's places; a list of four is indexed 0 to 3. -1
// stands for no pack, and GetInfo tests for it.
int DrawFrom(const std::vector<int>* list) {
  if (!list || list->empty()) return -1;
  return (*list)[Random::Range(0, static_cast<int>(list->size()))];
}

// The newcomer chain moves on after a purchase; the chain's last pack starts the group's rest.
void MoveNewcomerChain() {
  StorageSMPushPackData& packs = Packs();
  const int64_t now = Clock::UnixSeconds();
  // Stamped before the row is looked up, so the pause between showings starts again even when the
  // group has no row.
  packs.SetLastShowTime_Newcomer(now);
  const auto row = AdConfigHandle::Instance().GetSMPackPush(packs.CurGroup_Newcomer());
  if (!row || row->PackChain.empty()) return;
  packs.SetCurShopItemIDShowTimes(0);
  const int length = static_cast<int>(row->PackChain.size());
  // In a chain of three, a purchase at place 0 moves to 1. At place 2, the last, the end time is
  // cleared so that the next opening sets a new one, GetInfo stays silent until now + PackCd, and
  // the place wraps to (2 + 1) % 3 = 0.
  if (packs.CurGroupShowIndex_Newcomer() == length - 1) {
    packs.SetGroupEndTime_Newcomer(0);
    packs.SetReCalcGroupTime_Newcomer(now + row->PackCd);
  }
  packs.SetCurGroupShowIndex_Newcomer((packs.CurGroupShowIndex_Newcomer() + 1) % length);
}

void TurnReviveList() {
  const auto row = AdConfigHandle::Instance().GetSMPackPush();
  if (!row) return;
  StorageSMPushPackData& packs = Packs();
  // GetInfo measures ReviveCd from this time before it offers a revive pack again.
  packs.PackPushBuyTime().Set(row->Id, Clock::UnixSeconds());
  const int index = packs.CurPackPushGroupShowIndex().ValueOr(row->Id);
  // The lists go round: 0, 1, 2, then 0 again. The show count restarts at 0, so the next list's
  // first show counts as 1.
  packs.CurPackPushGroupShowIndex().Set(row->Id, index + 1 >= kReviveLists ? 0 : index + 1);
  packs.CurPackPushGroupShow().Set(row->Id, 0);
}

std::string_view WhereThePlayerIs() {
  const SceneFsm& scenes = SceneFsm::Instance();
  if (scenes.GetCurStatusTypeNewFunc() == StatusType::TM) return "TMgame";
  if (scenes.GetCurStatusTypeNewFunc() != StatusType::SMGame) return "Home";
  // Within a screw level, an open fail window is what tells a purchase made to revive from one
  // made during play.
  return UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIWin_GameFail) ? "Revive" : "SMgame";
}

}  // namespace

ShopModel::ShopModel() : ShopCore(kScrewShop) {}

void ShopModel::OnIapSucceedSendBI(const velmora::TableShop& row) {
  GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventIapShopId, row.product_id, FormatValue(row.price),
                                          std::string(WhereThePlayerIs()));
}

void ShopModel::GetIPAReward(const Row& shopConfig, const std::string& transactionId, Delivery delivery) {
  const velmora::TableShop& row = *shopConfig;
  // The purchase record is updated first and the goods follow, with the analytics held back for a
  // repeated delivery.
  StorageShop& shop = Record();
  // Analytics heard of a payment given again when its goods first came.
  const bool tells = !GivenAgain(delivery);
  // BookPurchase must stay on the left of the &&: a payment given again is still booked, and just
  // its analytics event is skipped.
  if (BookPurchase(shop, row, std::ranges::count(kOnceIds, row.id) > 0) && tells) OnIapSucceedSendBI(row);
  shop.SetLastPurchase(row.price);
  _biPara.productId = row.product_id;
  _biPara.transactionId = transactionId;

  ResList rewards;
  switch (static_cast<StoreProductType>(row.productType)) {
    case StoreProductType::Coin: rewards = {ResData(ResourceId::SMCoin, row.amount)}; break;
    case StoreProductType::Bundle:
      BookBundle(shop, row);
      rewards = BundleItems(row.id);
      break;
    case StoreProductType::NewbieBundle:
      // The chain moves on only when a pack is found for the paid row; without one there are no
      // goods and the place stays.
      if (const auto pack = PackSoldAs(row.id)) {
        rewards = Items(pack->bundleItemList, pack->bundleItemCountList);
        MoveNewcomerChain();
      }
      break;
    case StoreProductType::ReviveGift:
      if (const auto pack = PackSoldAs(row.id)) {
        rewards = Items(pack->bundleItemList, pack->bundleItemCountList);
        TurnReviveList();
      }
      break;
    case StoreProductType::NoAds:
      rewards = BundleItems(row.id);
      // The flag is set even if the row has no bundle, and the banner goes at once rather than at
      // the next scene. The ad system may not exist yet, hence the check.
      ShopRows::Record().SetGotNoAds(true);
      if (AdSubSystem::HasInstance()) AdSubSystem::Instance().HideBanner();
      break;
    // Leaves rewards empty, so the method ends at the check below without a wallet entry or a
    // reward window.
    case StoreProductType::ActivityExtend: ActivityHelper::OnPurchased(row.id); break;
    case StoreProductType::FirstPayPack:
      Home().FirstPayPackData().SetIsBuy(true);
      rewards = screwFirstPayPack->GetPackReward(Home().FirstPayPackData().CurShowPackIndex());
      if (tells) screwFirstPayPack->SendPackGet();
      break;
    default: break;
  }
  // Flags and chain moves made in the switch stand even when there is nothing to pay out.
  if (rewards.empty()) return;
  // The goods are in the wallet before any window shows them.
  for (const ResData& reward : rewards) {
    // The transaction id goes along with the wallet entry, which ties the goods to their payment.
    UserData::Instance().AddRes(reward, {ItemChangeReason::SmitemChangeReasonIap, std::string(EnumName(reward.id)),
                                         row.product_id, transactionId});
  }
  // Nothing flies to the bars: they count the goods at once, the unlimited lives with the coins.
  if (const auto window = CommonGetRewardController::Show(rewards, /*isOnlyUI=*/true, [] {}))
    window->ShowUnlimitedLivesNow();
}

// The pages

void ShopModel::PutFirst(Rows<velmora::TableShop>& page) const {
  // Both insertions are at the front, so the later one leads: a page A, B with pass P and
  // remove-ads row N becomes N, P, A, B.
  if (const Row pass = GetBattlePassShopInfo()) page.insert(page.begin(), pass);
  const Rows<velmora::TableShop> noAds =
      Select([](const velmora::TableShop& row) { return IsType(row, StoreProductType::NoAds) && row.onSale; });
  page.insert(page.begin(), noAds.begin(), noAds.end());
}

Rows<velmora::TableShop> ShopModel::GetFirstPageShopList() const {
  const auto isBundle = [](const velmora::TableShop& row) {
    return IsType(row, StoreProductType::Bundle) && row.onSale;
  };
  const Rows<velmora::TableShop> bundles = Select(isBundle);
  // The second list passed is the same bundles without the smallest one.
  Rows<velmora::TableShop> page =
      NextTwo(bundles, Select([](const velmora::TableShop& row) { return row.id != kSmallestBundle; }, bundles));
  Lead(page, GetSpecialBundleItem());
  const Rows<velmora::TableShop> coins = Select(
      [](const velmora::TableShop& row) { return IsType(row, StoreProductType::Coin) && row.id != kSmallestCoins; });
  const Rows<velmora::TableShop> someCoins = NextTwo(coins, coins);
  page.insert(page.end(), someCoins.begin(), someCoins.end());
  // Has to come last, or the bundles and coins would not stand behind the pass and the remove-ads
  // rows.
  PutFirst(page);
  return page;
}

Rows<velmora::TableShop> ShopModel::GetSecondPageShopList() const {
  Rows<velmora::TableShop> page =
      Select([](const velmora::TableShop& row) { return IsType(row, StoreProductType::Bundle) && row.onSale; });
  // Unlike the first page, this one keeps the smallest coin row; coin rows are not tested for
  // onSale on either page.
  const Rows<velmora::TableShop> coins =
      Select([](const velmora::TableShop& row) { return IsType(row, StoreProductType::Coin); });
  page.insert(page.end(), coins.begin(), coins.end());
  PutFirst(page);
  return page;
}

// Bundles 30 to 32, both ends included. They must be off sale, which also keeps them out of the
// two pages above.
Rows<velmora::TableShop> ShopModel::GetContinueShopList() const {
  return Select([](const velmora::TableShop& row) {
    return IsType(row, StoreProductType::Bundle) && !row.onSale && row.id >= 30 && row.id <= 32;
  });
}

Rows<velmora::TableShop> ShopModel::GetEnergyBundleShopList() const {
  return Select([](const velmora::TableShop& row) {
    return IsType(row, StoreProductType::Bundle) && !row.onSale && row.id >= 33 && row.id <= 35;
  });
}

Rows<velmora::TableShop> ShopModel::GetTMShopList() const {
  // Compares the raw number, so type 25 is left out and 26 is in, whether or not StoreProductType
  // names it.
  return Select([](const velmora::TableShop& row) { return row.productType > 25; });
}

ShopModel::Row ShopModel::GetBattlePassShopInfo() const {
  // Without a pass on offer the result is null, and PutFirst then adds no pass row.
  const std::optional<int> id = screwPassOffers->GoldPassShopId();
  return id ? Traits().byId(*id) : nullptr;
}

// The offers

void ShopModel::KeepNewcomerTimesWithinTheirLengths(int64_t now) {
  StorageSMPushPackData& packs = Packs();
  const auto row = AdConfigHandle::Instance().GetSMPackPush(packs.CurGroup_Newcomer());
  if (!row) return;
  // What the clock's move has run of each is kept; only the part beyond the length goes.
  if (packs.LastShowTime_Newcomer() > now) packs.SetLastShowTime_Newcomer(now);
  // With a PackDuration of 100 and now at 1000, an end of 5000 is cut to 1100 while 1040 stays. An
  // unset time of 0 is below the limit and so stays unset.
  if (packs.GroupEndTime_Newcomer() > now + row->PackDuration) packs.SetGroupEndTime_Newcomer(now + row->PackDuration);
  if (packs.ReCalcGroupTime_Newcomer() > now + row->PackCd) packs.SetReCalcGroupTime_Newcomer(now + row->PackCd);
}

// Gives one shop row with the pack it sells, or nothing. For a revive pack each call that draws
// one counts as a show, so it should be asked when the offer is about to be shown.
std::optional<std::pair<Rows<velmora::TableShop>, Rows<TablePack>>> ShopModel::GetInfo(StoreProductType type) {
  int packId = -1;
  const int64_t now = Clock::UnixSeconds();
  StorageSMPushPackData& packs = Packs();
  if (type == StoreProductType::NewbieBundle) {
    // A player with no recorded revenue gets no newcomer pack, whatever the level.
    if (Common().RevenueUSDCents() == 0 || PassedLevels() < Setting(kNewcomerFromLevel)) return std::nullopt;
    // Group 0 means none chosen yet. The choice is stored, so later calls stay with it and its
    // chain starts from the first pack.
    if (packs.CurGroup_Newcomer() == 0) {
      packs.SetCurGroup_Newcomer(AdConfigHandle::Instance().GetSMPackPushCurrentGroup());
      packs.SetCurGroupShowIndex_Newcomer(0);
      packs.SetCurShopItemIDShowTimes(0);
    }
    const auto row = AdConfigHandle::Instance().GetSMPackPush(packs.CurGroup_Newcomer());
    if (!row) return std::nullopt;
    // Must come before the time checks below: with a clock set back, a stored time far ahead would
    // block the offer for much longer than its length.
    KeepNewcomerTimesWithinTheirLengths(now);
    if (packs.ReCalcGroupTime_Newcomer() != 0 && now < packs.ReCalcGroupTime_Newcomer()) return std::nullopt;
    // Shown at 1000 with a PopCd of 600, the pack can come back from 1600 on.
    if (now < packs.LastShowTime_Newcomer() + row->PopCd) return std::nullopt;
    // The stored place can lie beyond a chain that has become shorter; starting over keeps the
    // index below within the list.
    if (packs.CurGroupShowIndex_Newcomer() >= static_cast<int>(row->PackChain.size())) {
      packs.SetCurGroupShowIndex_Newcomer(0);
      packs.SetCurShopItemIDShowTimes(0);
      Log::Error("[新手礼包出现error] curGroup：{}", packs.CurGroup_Newcomer());
    }
    // An empty chain passes the reset above with place 0, so it has to be caught before the
    // indexing.
    if (row->PackChain.empty()) return std::nullopt;
    packId = row->PackChain[packs.CurGroupShowIndex_Newcomer()];
  } else if (type == StoreProductType::ReviveGift) {
    if (PassedLevels() < Setting(kReviveGiftFromLevel)) return std::nullopt;
    const auto row = AdConfigHandle::Instance().GetSMPackPush();
    if (!row) return std::nullopt;
    if (packs.PackPushBuyTime().ContainsKey(row->Id) && now < packs.PackPushBuyTime().ValueOr(row->Id) + row->ReviveCd)
      return std::nullopt;
    // ReviveFirstShow counts from 1 and the lists from 0: a value of 2 starts a new player at list
    // 1, which is ReviveGift2.
    int index = packs.CurPackPushGroupShowIndex().ContainsKey(row->Id)
                    ? packs.CurPackPushGroupShowIndex().ValueOr(row->Id)
                    : row->ReviveFirstShow - 1;
    packId = DrawFrom(ReviveList(*row, index));
    // May replace both index and packId, so the test for -1 has to follow it.
    CheckRevivePackShowTime(*row, index, packId);
  } else {
    return std::nullopt;
  }
  if (packId == -1) return std::nullopt;
  const auto pack = PackOf(packId);
  const Row shop = pack ? Traits().byId(pack->shopItemId) : nullptr;
  if (!pack || !shop) return std::nullopt;
  return std::pair{Rows<velmora::TableShop>{shop}, Rows<TablePack>{pack}};
}

void ShopModel::CheckRevivePackShowTime(const Ad::SMPackPush& row, int& index, int& packId) {
  if (packId == -1) return;
  const auto pack = PackOf(packId);
  if (!pack) return;
  StorageSMPushPackData& packs = Packs();
  // The count belongs to the row while the limit is that of the pack just drawn. With a
  // showTurnPoint of 2, the third show makes 3 > 2: the count becomes 1 for the new list, list 0
  // gives way to 1, and a pack is drawn again. An empty new list yields -1.
  const int shows = packs.CurPackPushGroupShow().ValueOr(row.Id) + 1;
  packs.CurPackPushGroupShow().Set(row.Id, shows);
  if (shows <= pack->showTurnPoint) return;
  packs.CurPackPushGroupShow().Set(row.Id, 1);
  const int stored = packs.CurPackPushGroupShowIndex().ValueOr(row.Id);
  index = stored + 1 >= kReviveLists ? 0 : stored + 1;
  packs.CurPackPushGroupShowIndex().Set(row.Id, index);
  packId = DrawFrom(ReviveList(row, index));
}

bool ShopModel::CanFirstPayPackShow() {
  // The shared showing rule works on this mode's own record and passed levels, with unlock levels
  // asked of the screw first-purchase port.
  return TakeFirstPayPackShowing(Home().FirstPayPackData(), screwFirstPayPack->GetPackPush(), PassedLevels(),
                                 [](int packId) { return screwFirstPayPack->UnlockLevel(packId); });
}

}  // namespace velmora::ScrewScripts

/*
 * Decides what the mode's store lists and grants what was paid there. The group's rows are joined
 * with their offers and kept in memory, while purchase counts live in the stored profile. The
 * choice of the offer to show reads both, so it changes with each purchase. A payment first raises
 * the count and then gives out a pass, a bundle or coins, so a lookup made afterwards can already
 * return a follow-up.
 */
#include "modes/triplematch/meta/store/rc_store_model.h"

#include <algorithm>

#include "configs/global_config_manager.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/core/global_ab_test.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"

namespace velmora {
namespace {

constexpr int kDefaultStoreGroup = 100;
constexpr int kGoldenPass = 2901, kGoldenCatPass = 2902;
constexpr int kRevivePackType = 26;

bool ShowsTheModesHome() {
  const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
  return home && home->curUIType == UIType::TMHome;
}

}  // namespace

const std::vector<RowPtr<TMatchLevel::Store>>& IFRcStoreModel::GetStores() {
  // Only a list with rows counts as built; an empty result is worked out again at the next call.
  if (!storeList.empty()) return storeList;
  TMatchLevelConfigManager& module = TMatchLevelConfigManager::Instance();
  const auto mapping = module.GetConfig<TMatchLevel::Mapping>();
  // The first mapping row decides the group; without any mapping the default group is listed.
  const int group = IsSetGroupId(mapping) ? mapping.front()->IapGroup : kDefaultStoreGroup;
  for (const auto& row : module.GetConfig<TMatchLevel::Store>()) {
    if (row->IapGroup == group) storeList.push_back(row);
  }
  // Stable, so rows that share an OrderId keep the order of the sheet.
  std::stable_sort(storeList.begin(), storeList.end(),
                   [](const auto& a, const auto& b) { return a->OrderId < b->OrderId; });
  return storeList;
}

const std::vector<IFRcIAPItemData>& IFRcStoreModel::GetTMatchIAPItemDatas() {
  TMStoreConfigManager& offers = TMStoreConfigManager::Instance();
  // A list joined while the offers' table could not be read holds no offer at all, and would keep the store empty for
  // the rest of the run: it is joined again once the table reads.
  if (!iapItemDatas.empty() && (!joinedWithoutOffers || offers.TMStoreList().empty())) return iapItemDatas;
  iapItemDatas.clear();
  // A row is kept even when its offer is not found, so code that walks the list has to test
  // shopCfg.
  for (const auto& row : GetStores()) iapItemDatas.push_back({row, offers.GetShopCfgById(row->ShopId)});
  joinedWithoutOffers = offers.TMStoreList().empty();
  return iapItemDatas;
}

bool IFRcStoreModel::IsInBundleList(int shopId) {
  for (const IFRcIAPItemData& entry : GetTMatchIAPItemDatas()) {
    if (!entry.shopCfg || !entry.shopCfg->BundleList) continue;
    const auto& list = *entry.shopCfg->BundleList;
    if (std::find(list.begin(), list.end(), shopId) != list.end()) return true;
  }
  return false;
}

std::optional<IFRcIAPItemData> IFRcStoreModel::GetDrivedWithBundleList(int shopId) {
  // Searches the joined list and not the offers' table, so an offer that the player's group does
  // not list gives nothing, even if the table has it.
  const auto find = [this](int id) -> std::optional<IFRcIAPItemData> {
    for (const IFRcIAPItemData& entry : GetTMatchIAPItemDatas()) {
      if (entry.shopCfg && entry.shopCfg->Id == id) return entry;
    }
    return std::nullopt;
  };
  const auto row = TMStoreConfigManager::Instance().GetShopCfgById(shopId);
  if (!row) return std::nullopt;
  // Purchases are counted under the shop row that was paid, the offer's StoreId; those of the follow-ups shown in its
  // place count too, so that each moves the place on.
  int bought = GetPurchasedTimes(row->StoreId);
  if (row->BundleList) {
    for (const int next : *row->BundleList) {
      if (const auto followUp = TMStoreConfigManager::Instance().GetShopCfgById(next))
        bought += GetPurchasedTimes(followUp->StoreId);
    }
  }
  // A limit below 1 means no limit: the offer then keeps its own place however often it was
  // bought.
  if (row->LmtNum >= 1 && bought >= row->LmtNum) {
    if (!row->BundleList || row->BundleList->empty()) return std::nullopt;
    const auto& list = *row->BundleList;
    // With a limit of 2 and follow-ups {11, 12}, 2 purchases give index 0 and so 11, and 3 give
    // index 1 and so 12. From 4 on the min holds the index at 1, so the last follow-up stays. The
    // test above keeps the difference from going below 0.
    const size_t index = std::min<size_t>(bought - row->LmtNum, list.size() - 1);
    return find(list[index]);
  }
  return find(shopId);
}

int IFRcStoreModel::GetPurchasedTimes(int shopId) {
  return RcModel::StorageTMatch().TMShop().PurchasedTimes().ValueOr(shopId, 0);
}

void IFRcStoreModel::AddPurchasedTimes(int shopId, int cnt) {
  auto& times = RcModel::StorageTMatch().TMShop().PurchasedTimes();
  times.Set(shopId, times.ValueOr(shopId, 0) + cnt);
}

void IFRcStoreModel::SendTMShopReward(const RowPtr<TableShop>& shopConfig, Node* /*from*/, bool isShopTmBundlePack,
                                      bool isBuDan, const std::string& transactionId) {
  if (!shopConfig) return;
  const int id = shopConfig->id;
  ItemChangeReason reason = ItemChangeReason::MatchShop;
  // The two id ranges do not overlap, so the order of these tests does not matter; ids outside
  // both keep MatchShop.
  if (id >= 2801 && id <= 2808) reason = ItemChangeReason::TmRechargeBuy;
  if (id >= 4001 && id <= 4016) reason = ItemChangeReason::TmThreegiftpackhat;
  const RowPtr<TableBundle> bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(id);
  // Counted before the branches below, so passes and bundles enter the count as coin packs do. The
  // key is the shop row's id, the same one offers name as StoreId.
  AddPurchasedTimes(id, 1);
  if (id == kGoldenPass || id == kGoldenCatPass) return tripleMatchStorePass->OnPurchase(id, transactionId);

  const ItemChangeReasonArgs args(reason, std::to_string(RcModel::Instance().GetMainLevel()), shopConfig->product_id);
  ItemModel& items = ItemModel::Instance();
  const bool flyHome = isBuDan && ShowsTheModesHome();
  if (isShopTmBundlePack) {
    if (!bundle) return;
    // The lists are paired by index; if one is longer, its extra entries are ignored.
    const size_t n = std::min(bundle->bundleItemList.size(), bundle->bundleItemCountList.size());
    for (size_t i = 0; i < n; ++i) {
      const int item = bundle->bundleItemList[i], count = bundle->bundleItemCountList[i];
      items.PayAndGet(item, count, args, false, -1);
      if (flyHome && shopConfig->productType == kRevivePackType)
        ResFlyFunc::Instance().PlayItemAdd(item, count, IFRcRootLevelButton::GetTopView());
      // Sent after the payment, so that a listener which reads the amount finds the new one.
      EventDispatcher::Instance().DispatchEventImmediately(GameItemChangeEvent(item));
    }
    return;
  }
  const int amount = TableShopExpansion::Amount(*shopConfig);
  items.PayAndGet(kCoinItem, amount, args, false, -1);
  EventDispatcher::Instance().DispatchEventImmediately(GameItemChangeEvent(kCoinItem));
  if (flyHome) ResFlyFunc::Instance().PlayItemAdd(kCoinItem, amount, IFRcRootLevelButton::GetTopView());
}

}  // namespace velmora

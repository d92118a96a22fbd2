#include <gtest/gtest.h>

#include "configs/global_config_manager.h"
#include "economy/economy_test.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

class TMatchStore : public EconomyTest {
 protected:
  TMatchStore() {
    GlobalConfigManager::Instance().InitTableConfigs();
    // The shipped groups, as before the server has answered.
    TMatchLevelConfigManager::Instance().InitConfig(std::nullopt, {});
  }

  static IFRcStoreModel& Store() { return IFRcStoreModel::Instance(); }
  static int Shown(int offer) {
    const auto entry = Store().GetDrivedWithBundleList(offer);
    return entry && entry->shopCfg ? entry->shopCfg->Id : 0;
  }
  static std::vector<int> Rows(const std::vector<Ref<IFRcShopCoinItem>>& cells) {
    std::vector<int> ids;
    for (const auto& cell : cells) ids.push_back(cell->ShopConfig()->id);
    return ids;
  }
  static std::vector<int> Rows(const std::vector<Ref<IFRcShopPackItem>>& cells) {
    std::vector<int> ids;
    for (const auto& cell : cells) ids.push_back(cell->ShopConfig()->id);
    return ids;
  }
};

TEST_F(TMatchStore, TheGroupsOffersStandInOrderAndALimitedOneGivesWayToItsFollowUps) {
  std::vector<int> offers;
  for (const auto& entry : Store().GetTMatchIAPItemDatas()) offers.push_back(entry.shopCfg->Id);
  EXPECT_EQ(offers, (std::vector<int>{7, 10, 11, 12, 1, 2, 8, 3, 4, 9, 5, 6}));
  EXPECT_TRUE(Store().IsInBundleList(11));
  EXPECT_FALSE(Store().IsInBundleList(10));

  // Purchases are counted under the shop row paid.
  EXPECT_EQ(Shown(10), 10);
  IFRcStoreModel::AddPurchasedTimes(2620, 1);
  EXPECT_EQ(Shown(10), 11);
  IFRcStoreModel::AddPurchasedTimes(2621, 1);
  EXPECT_EQ(Shown(10), 12);
  IFRcStoreModel::AddPurchasedTimes(2622, 3);
  EXPECT_EQ(Shown(10), 12);
  // The newcomer pack, limited to one, has nothing after it.
  IFRcStoreModel::AddPurchasedTimes(2600, 1);
  EXPECT_EQ(Shown(7), 0);
  EXPECT_EQ(Shown(1), 1);
}

TEST_F(TMatchStore, APaidCoinOfferAndPackAreCountedAndCredited) {
  const auto& global = GlobalConfigManager::Instance();
  Store().SendTMShopReward(global.GetTableShopByID(2701), nullptr, /*isShopTmBundlePack=*/false, false);
  EXPECT_EQ(Items().GetNum(kCash), 1100);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2701), 1);
  Store().SendTMShopReward(global.GetTableShopByID(2610), nullptr, /*isShopTmBundlePack=*/true, false);
  EXPECT_EQ(Items().GetNum(kCash), 1100 + 2500);
  EXPECT_EQ(Items().GetNum(RcModel::kMagnet), 3);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2610), 1);
  // A golden pass is the pass's to grant: counted, nothing added here.
  Store().SendTMShopReward(global.GetTableShopByID(2902), nullptr, true, false);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2902), 1);
  EXPECT_EQ(Items().GetNum(kCash), 3600);
}

TEST_F(TMatchStore, TheFullStoreListsEveryOfferAndThePopupOnlyItsOwnWithAWayToTheRest) {
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  ASSERT_TRUE(full);
  Settle();
  EXPECT_EQ(Rows(full->CoinCells()), (std::vector<int>{2700, 2701, 2702, 2703, 2704, 2705}));
  EXPECT_EQ(Rows(full->PackCells()), (std::vector<int>{2600, 2620, 2610, 2611}));
  // Three further items of the newcomer pack fill its first three places.
  const auto& newcomer = full->PackCells().front();
  EXPECT_EQ(newcomer->ItemList().size(), 3u);
  EXPECT_FALSE(newcomer->OwnNode().Find("Root/ItemsGroup/Items/Item4")->ActiveSelf());
  EXPECT_TRUE(newcomer->ItemList()[2]->Find("InfiniteTag")->ActiveSelf());
  EXPECT_FALSE(newcomer->ItemList()[0]->Find("InfiniteTag")->ActiveSelf());
  EXPECT_FALSE(full->GoldenTicketCell());
  full->CloseWindowWithinUIMgr();
  Settle();

  const Ref<IfRcStorePartPopup> small = IfRcStorePartPopup::Open();
  Settle();
  EXPECT_EQ(Rows(small->CoinCells()), (std::vector<int>{2700, 2701, 2702}));
  EXPECT_EQ(Rows(small->PackCells()), std::vector<int>{2620});
  Tap(small->OwnNode().Find("Root/MoreButton").Get());
  Settle();
  const Ref<IfRcStoreWholePopup> whole = UIManagerForRcOnly::Instance().GetOpenedWindow<IfRcStoreWholePopup>();
  ASSERT_TRUE(whole);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<IfRcStorePartPopup>());
  EXPECT_FALSE(whole->OwnNode().Find("Root/MoreButton")->ActiveSelf());
  EXPECT_EQ(whole->CoinCells().size(), 6u);
}

TEST_F(TMatchStore, WithTheNewcomerPackBoughtTheSixthPlaceShowsTheWelcomePack) {
  StorageManager::GetStorage<StorageHome>()->ShopData().SetBuyTMNewbeBundle(true);
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  Settle();
  // Place 5 was the second coin offer.
  EXPECT_EQ(Rows(full->CoinCells()), (std::vector<int>{2700, 2702, 2703, 2704, 2705}));
  EXPECT_EQ(Rows(full->PackCells()), (std::vector<int>{2620, 2606, 2610, 2611}));
}

}  // namespace
}  // namespace velmora

/*
 * Exercises the screw shop's model and windows on a started interface: which rows a page offers,
 * what a purchase pays out and records, when the gift packs come up, and how the windows draw
 * them. The parts meet in storage, where purchases write the history that later pages are chosen
 * from and packs keep their place, show times and rests. Asking for an offer can itself count as a
 * show, so the number and order of calls matter in the pack tests. The last test runs with a
 * server, as it needs the store's product list.
 */
#include <gmock/gmock.h>

#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/kept_slots.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

using testing::ElementsAre;

// Keeps the order of the rows, so a test can check what comes first as well as what is there.
std::vector<int> Ids(const Rows<velmora::TableShop>& rows) {
  std::vector<int> ids;
  for (const auto& row : rows) ids.push_back(row->id);
  return ids;
}

class ScrewShop : public testing::Test {
 protected:
  explicit ScrewShop(bool server = false) : game({.server = server}) { game.StartInterface(); }

  static ShopModel& Shop() { return ShopModel::Instance(); }
  static StorageShop& History() { return StorageManager::GetStorage<StorageSMHome>()->ShopData(); }
  static StorageSMPushPackData& Packs() { return StorageManager::GetStorage<StorageSMHome>()->PushPackData(); }
  static void Passed(int levels) { StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(levels); }
  // Gives the id of the pack on offer, or -1 for none. An offer holds the shop row to buy in first
  // and the pack in second. This is not a plain question: for the revive gift each offer counts as
  // a show, so repeated calls move it on to its next pack.
  static int PackOffered(StoreProductType type) {
    const auto offer = Shop().GetInfo(type);
    return offer ? offer->second.front()->id : -1;
  }

  Driver game;
};

// Remove-ads first, then two bundles above the last price (the one that fits the spending first), then two coins.
TEST_F(ScrewShop, ThePagesFollowTheLastPurchase) {
  EXPECT_THAT(Ids(Shop().GetFirstPageShopList()), ElementsAre(99, 100, 10, 11, 2, 3));
  History().SetLastPurchase(9.99);
  EXPECT_THAT(Ids(Shop().GetFirstPageShopList()), ElementsAre(99, 100, 10, 14, 4, 5))
      << "too few dearer: the last two of each";
  EXPECT_THAT(Ids(Shop().GetSecondPageShopList()), ElementsAre(99, 100, 9, 10, 11, 12, 14, 1, 2, 3, 4, 5));
  // Five dollars spent: the bundle that fits is one of the two picked, and trades places rather than showing twice.
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(698);
  // Taken from the row, so the test follows the table's price. Coins 3 and 4 are then the next
  // dearer ones, and of the picked bundles 10 and 11 the one that fits the spending, 11, comes
  // first.
  History().SetLastPurchase(Shop().GetRow(2)->price);
  EXPECT_THAT(Ids(Shop().GetFirstPageShopList()), ElementsAre(99, 100, 11, 10, 3, 4));
  EXPECT_THAT(Ids(Shop().GetContinueShopList()), ElementsAre(30, 31, 32));
  EXPECT_THAT(Ids(Shop().GetEnergyBundleShopList()), ElementsAre(33, 34, 35));
  EXPECT_EQ(Shop().GetPrice(3), "$4.99");
  EXPECT_EQ(Shop().GetDiscount(3), "27%");
  // An unknown id gives an empty text instead of an error.
  EXPECT_EQ(Shop().GetPrice(7777), "");
}

TEST_F(ScrewShop, ARowIsPaidOutByItsKindAndTheRemoveAdsRowsAreRecordedOnce) {
  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  // Index 4 comes after two removals of ads and two bundles, so it is the first coin row, id 2.
  Shop().GetIPAReward(Shop().GetFirstPageShopList()[4], "t1");  // 700 coins
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins + 700);
  const auto noAds = Shop().GetSecondPageShopList().front();
  Shop().GetIPAReward(noAds, "t2");
  // Paying out the same row twice leaves a single 99 in the list checked below, between 2 and 10.
  Shop().GetIPAReward(noAds, "t3");
  Shop().GetIPAReward(Shop().GetFirstPageShopList()[2], "t4");  // bundle 10
  EXPECT_THAT(History().PurchasedShopItemList().Items(), ElementsAre(2, 99, 10));
  EXPECT_THAT(History().PurchasedSpecialList().Items(), ElementsAre(10));
  EXPECT_FLOAT_EQ(static_cast<float>(History().LastPurchase()), 4.99f);
  // 700 come from the coin row and 1500 from bundle 10; the removal of ads adds no coins.
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins + 700 + 1500);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::AddCanPlaceScrewBox), 2);
  EXPECT_EQ(History().BuyBundleCount(), 0) << "bundle 10 has no daily limit";
  Shop().GetIPAReward(Shop().GetRow(14), "t5");
  EXPECT_THAT(History().PurchasedSpecialList().Items(), ElementsAre(10, 14));
  EXPECT_EQ(History().BuyBundleCount(), 1) << "bundle 14 is sold once a day";
  EXPECT_GT(History().BuyBundleLastTime(), 0);
}

TEST_F(ScrewShop, TheReviveGiftTurnsItsListAfterItsShowsAndRestsAfterAPurchase) {
  Passed(14);
  EXPECT_EQ(PackOffered(StoreProductType::ReviveGift), -1) << "from setting 37 on";
  Passed(15);
  // Each look counts as a show: the first three give pack 1201, and the fourth passes the turn
  // point and gives 1202.
  for (int show = 0; show < 3; ++show) EXPECT_EQ(PackOffered(StoreProductType::ReviveGift), 1201) << show;
  EXPECT_EQ(PackOffered(StoreProductType::ReviveGift), 1202) << "shown past its turn point";
  const auto offer = Shop().GetInfo(StoreProductType::ReviveGift);
  ASSERT_TRUE(offer);
  Shop().GetIPAReward(offer->first.front(), "t");
  // The fallback of 1 differs from the expected 2, so an index that was never written fails the
  // check.
  EXPECT_EQ(Packs().CurPackPushGroupShowIndex().ValueOr(1), 2) << "a purchase turns it too";
  EXPECT_EQ(PackOffered(StoreProductType::ReviveGift), -1) << "and rests an hour";
}

TEST_F(ScrewShop, TheNewcomerChainIsForPayersAndMovesOnWithEachPurchase) {
  Passed(10);
  EXPECT_EQ(PackOffered(StoreProductType::NewbieBundle), -1) << "never paid";
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(199);
  EXPECT_EQ(PackOffered(StoreProductType::NewbieBundle), 1221);
  for (const int pack : {1221, 1222, 1223}) {
    // Clears the time of the last show, so that a pause counted from it cannot hide the next pack
    // from the loop.
    Packs().SetLastShowTime_Newcomer(0);
    const auto offer = Shop().GetInfo(StoreProductType::NewbieBundle);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->second.front()->id, pack);
    // Buying the row moves the chain on from 1221 to 1222 to 1223, after which the place returns
    // to 0 and the rest begins.
    Shop().GetIPAReward(offer->first.front(), "t");
  }
  EXPECT_EQ(Packs().CurGroupShowIndex_Newcomer(), 0) << "round again";
  EXPECT_EQ(Packs().GroupEndTime_Newcomer(), 0);
  EXPECT_GT(Packs().ReCalcGroupTime_Newcomer(), 0) << "after the chain's last, a rest";
  EXPECT_EQ(PackOffered(StoreProductType::NewbieBundle), -1);
}

// Each pack of the first-purchase chain shows its number of times, never more than the daily limit a day nor within
// the pause; the next pack waits for its screw level, and a payer or a buyer sees none.
TEST_F(ScrewShop, TheFirstPayPackFollowsItsChainItsLimitItsPauseAndItsPacksLevel) {
  // A short chain for the test: 60 seconds between shows, packs 1 and 2 with 2 and 3 shows, and 3
  // shows a day. Pack 2 needs 5 passed levels and pack 1 none, so a few looks are enough to meet
  // the pause, the level and the daily limit.
  struct TwoPacks : ScrewFirstPayPackPort {
    std::optional<Push> GetPackPush() const override { return Push{60, {1, 2}, {2, 3}, 3}; }
    std::optional<int> UnlockLevel(int pack) const override { return pack == 2 ? 5 : 0; }
  };
  // Taken before Emplace, while the port still holds what was there before the test.
  const KeptPort kept(screwFirstPayPack);
  screwFirstPayPack.Emplace<TwoPacks>();
  // A reference into storage, so it shows the values each look leaves behind.
  const StorageSMFirstPayPackData& data = StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData();
  Passed(0);
  // How far the clock moves before each look, whether the pack shows, and the place in the chain after it.
  const struct {
    double skip;
    bool shows;
    int place;
  } kLooks[] = {{0, true, 0},   {30, false, 0},           {31, true, 0}, {61, false, 1}, {0, true, 1},
                {61, false, 1}, {kSecondsPerDay, true, 1}};
  // Looks 0 and 2 use up pack 1's two shows, and look 1 falls inside the 60 seconds. Look 3 moves
  // on to pack 2, which waits for its level; look 4 shows it, the third show of the day. Look 5 is
  // past the pause but over the daily limit. A day later look 6 shows it again, so pack 2 ends
  // with 2 shows.
  for (size_t look = 0; look < std::size(kLooks); ++look) {
    // The clock stands still for this look, so the new level count alone lets the pack show.
    if (look == 4) Passed(5);
    game.Skip(kLooks[look].skip);
    EXPECT_EQ(Shop().CanFirstPayPackShow(), kLooks[look].shows) << look;
    EXPECT_EQ(data.CurShowPackIndex(), kLooks[look].place) << look;
  }
  EXPECT_EQ(data.CurPackShowNum(), 2);
  // Moves past the pause, so the refusals that follow come from the payer and buyer marks and not
  // from the time.
  game.Skip(61);
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(1);
  EXPECT_FALSE(Shop().CanFirstPayPackShow()) << "a payer";
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(0);
  StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().SetIsBuy(true);
  EXPECT_FALSE(Shop().CanFirstPayPackShow()) << "a buyer";
  // The refused looks were not counted as shows.
  EXPECT_EQ(data.CurPackShowNum(), 2);
  StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().SetIsBuy(false);
  StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().SetCurShowPackIndex(-1);
  EXPECT_FALSE(Shop().CanFirstPayPackShow()) << "a damaged place in the chain";
}

// The screw pack writes its amounts as the screw mode does: its coins, keys, lives and unlimited lives bare, the rest
// with an "x".
TEST_F(ScrewShop, TheFirstPayPackWindowWritesTheScrewModesAmounts) {
  StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().SetCurShowPackIndex(1);
  UIManager::Instance().OpenWindow(SMUINameConst::UISMFirstPayPack);
  game.WaitFor("SMFirstPayPack/Root/PayButton");
  game.Wait(1.5);
  const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UISMFirstPayPack);
  ASSERT_TRUE(window);
  // Reads the number of the first item in a holder. A missing or empty holder gives "none", so the
  // check fails with a readable text and the test carries on.
  const auto amount = [&window](const std::string& holder) {
    const Ref<Node> slot = window->Find(holder);
    if (!slot || slot->ChildCount() == 0) return std::string("none");
    return slot->ChildAt(0)->Child<LocalizeTextMeshProUGUI>("NumberText")->GetText();
  };
  // The pack: 1,800 screw coins and two of each booster, with 30 minutes of unlimited lives and 3 keys as extras.
  EXPECT_EQ(amount("Root/ZJ/RewardGroup/Top"), "1,800");
  EXPECT_EQ(amount("Root/ZJ/RewardGroup/Down"), "x2");
  // Just the leading digit of the 30 minutes is compared, which leaves open how the rest of the
  // time is written.
  EXPECT_EQ(amount("Root/ZJ/Extra/ExtraItemPar/ExtraItemPar1").front(), '3');
  EXPECT_EQ(amount("Root/ZJ/Extra/ExtraItemPar/ExtraItemPar2"), "3");
}

TEST_F(ScrewShop, TheWindowShowsTheShortPageThenAllAndOneCellForBothRemovalsOfAds) {
  ScrewScripts::UIShopMainController::OpenShopUI(false, "lobby");
  game.WaitFor("ButtonShowMore");
  const auto cells = [] {
    // Looked up afresh at each call, because the list is read both before and after it grows.
    const Ref<Node> content =
        UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIShop)->Child("Root/LevelState2/Viewport/Content");
    std::vector<std::string> names;
    for (const Ref<Node>& child : content->Children()) names.push_back(child->Name());
    return names;
  };
  // The short page's six rows become five cells, as 99 and 100 share AdsItem, and the button is
  // the sixth child.
  EXPECT_THAT(cells(), ElementsAre("AdsItem", "BundleItem", "BundleItem", "CoinItem", "CoinItem", "ButtonShowMore"));
  EXPECT_EQ(game.TextOf("AdsItem/BG/UIBg1/UIButtonBuy/Text"), "$3.99");
  EXPECT_EQ(game.TextOf("AdsItem/BG/UIBg2/ButtonBuy/Text"), "$6.99");
  // Drags the list until the button can be tapped, six times at most, so a button that stays out
  // of reach cannot hang the test.
  for (int drag = 0; drag < 6 && !game.CanTap("ButtonShowMore"); ++drag) game.Drag({384, 1100}, {384, 400});
  game.Wait(0.5);
  game.Tap("ButtonShowMore");
  game.Wait(1.5);
  // The whole page has 12 rows; the two removals of ads share a cell, which makes 11, and the
  // button is gone from the list.
  EXPECT_EQ(cells().size(), 11u) << "the removals, five bundles and five coins";
  EXPECT_FALSE(game.Sees("ButtonShowMore"));
  // The whole page's cell for the removals has both prices, as the short page's had.
  EXPECT_EQ(game.TextOf("AdsItem/BG/UIBg1/UIButtonBuy/Text"), "$3.99");
  EXPECT_EQ(game.TextOf("AdsItem/BG/UIBg2/ButtonBuy/Text"), "$6.99");
}

// Each prop and timed item of a bundle cell stands on the bundle row's item plate, drawn under its icon.
TEST_F(ScrewShop, ABundleCellsPropsStandOnTheBundlesItemPlate) {
  ScrewScripts::UIShopMainController::OpenShopUI(false, "lobby");
  game.WaitFor("ButtonShowMore");
  // The bundle rows in page order, which is also the order of their cells, so a running count can
  // pair the two.
  std::vector<RowPtr<velmora::TableShop>> bundles;
  for (const auto& row : Shop().GetFirstPageShopList())
    if (row->productType == static_cast<int>(StoreProductType::Bundle)) bundles.push_back(row);
  const Ref<Node> content =
      UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIShop)->Child("Root/LevelState2/Viewport/Content");
  size_t cell = 0;
  int props = 0;
  for (const Ref<Node>& child : content->Children()) {
    if (child->Name() != "BundleItem") continue;
    // Stops the test before the index below runs past the rows, should there be more cells than
    // bundles.
    ASSERT_LT(cell, bundles.size());
    const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(bundles[cell++]->id);
    ASSERT_TRUE(bundle);
    for (const Ref<Node>& prop : child->Child("RewardGroup/BottomGroup")->Children()) {
      // Inactive slots are not shown, so they are not asked for a plate.
      if (!prop->ActiveSelf()) continue;
      SCOPED_TRACE(prop->Path());
      const Ref<Node> plate = prop->Find("BG");
      ASSERT_TRUE(plate);
      ASSERT_TRUE(plate->Get<Image>()->GetSprite());
      EXPECT_EQ(plate->Get<Image>()->GetSprite()->name, bundle->bundleImage);
      // Siblings are drawn in order, so the lower index puts the plate behind the icon.
      EXPECT_LT(plate->SiblingIndex(), prop->Child("Icon")->SiblingIndex()) << "under the icon";
      ++props;
    }
  }
  // These two checks keep the loop from passing on nothing: every bundle must have met its cell,
  // and at least one prop must have been looked at.
  EXPECT_EQ(cell, bundles.size());
  EXPECT_GT(props, 0);
}

class ScrewStore : public ScrewShop {
 protected:
  ScrewStore() : ScrewShop(true) {}
};

TEST_F(ScrewStore, AResultForAProductTheScrewShopLacksEndsThePayingAllTheSame) {
  // The product list may not be there at once, so the purchase is held back until the store has
  // one.
  game.WaitUntil("the store's products", [] {
    const IAPManager* store = IAPManager::Current();
    return store && !store->GetAllProductInfo().empty();
  });
  Shop().Purchase(3);
  EXPECT_TRUE(Shop().IsPaying());
  // The result names a product without a row in this shop, so there is nothing to pay out, yet the
  // paying state has to end or the shop would stay stuck in it.
  Shop().OnPurchased(true, "velmora.coins2", nullptr, PurchaseFailureReason::PaymentDeclined);
  EXPECT_FALSE(Shop().IsPaying());
}

}  // namespace
}  // namespace velmora::ScrewScripts

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/utils/client_utils.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/storage_test.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int64_t kHour = 3'600'000;

// At the screw home, with the offers open.
void EnterTheScrewHome(Driver& game) {
  game.EnterLobby();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
}

// Lists the activities of those types for the run, open for `openHours` more and then an hour of rewards.
void ListOffers(Driver& game, std::initializer_list<const char*> types, const std::string& run, double openHours = 1) {
  proto::SGetResActivities list;
  const int64_t now = APIManager::Instance().GetServerTime();
  for (const char* type : types) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(type + run);
    entry.set_activity_type(type);
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + static_cast<int64_t>(openHours * kHour));
    entry.set_reward_end_time(now + static_cast<int64_t>(openHours * kHour) + kHour);
  }
  ActivityManager::Instance().ParseActivityServerData(list);
  game.Step(2);
  ActivityManager::Instance().UpdateActivityState();
}

// The screw mode's offers on their shipped rows, in the running game at the screw home.
class ScrewGiftOffers : public testing::Test {
 protected:
  ScrewGiftOffers() { EnterTheScrewHome(game); }

  void List(std::initializer_list<const char*> types, const std::string& run, double openHours = 1) {
    ListOffers(game, types, run, openHours);
  }

  // The screw shop's announcement of a paid row.
  static void Pay(int shopId) {
    EventDispatcher::Instance().DispatchEventImmediately(
        EventEnum::OnIAPItemPaidForSM, {GlobalConfigManager::Instance().GetTableShopByID(shopId), nullptr, nullptr});
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }
  static int Hammers() { return UserData::Instance().GetRes(ResourceId::Hammer); }

  Driver game;
  ActivityThreeGiftPackManager& packs = SMActivityThreeGiftPackManager::Instance();
};

TEST_F(ScrewGiftOffers, ThePackBoughtIsPaidOnceEndsTheOfferAndShowsTheCollectWindow) {
  List({SMActivityTypes::ThreeGiftPack}, "_a");
  ASSERT_TRUE(packs.IsShowEntrance());
  const int coins = Coins(), hammers = Hammers();
  Pay(71);
  EXPECT_EQ(Coins(), coins + 1600);
  EXPECT_EQ(Hammers(), hammers + 2);
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
  EXPECT_FALSE(packs.IsShowEntrance());
  game.WaitFor("SMThreeGiftPackCollect");
  // A payment that lands after the purchase still pays the pack that the row sells, and only that.
  Pay(73);
  EXPECT_EQ(Coins(), coins + 1600 + 6500);
  Pay(3);
  EXPECT_EQ(Coins(), coins + 1600 + 6500);
}

// The offer's saving reads as the percent alone, on the super pack's button. A tap on the collect window flies what
// the pack gave and tells the bars at once, and the window goes with them.
TEST_F(ScrewGiftOffers, TheSuperPackShowsItsPercentAndTheCollectTapFliesTheRewardsAsItCloses) {
  constexpr auto kCollect = "ScrewExport/ScrewMatch/Activities/SMThreeGiftPack/Prefabs/SMThreeGiftPackCollect";
  List({SMActivityTypes::ThreeGiftPack}, "_look");
  const auto model = packs.GetThreeGiftPackModel();
  ASSERT_TRUE(model);
  UIManager::Instance().OpenWindow(SMUINameConst::ThreeGiftPackMainPath, {});
  game.Wait(0.5);
  EXPECT_EQ(game.TextOf("SMThreeGiftPackMain/Root/BuyButton/BuyAll/Text"), fmt::format("{}%", model->discount));
  Pay(71);
  game.WaitFor("SMThreeGiftPackCollect");
  game.Wait(0.5);
  int told = 0;
  EventDispatcher::Instance().AddEventListener("SMThreeGiftPackGetReward", [&] { ++told; });
  ASSERT_TRUE(UIManager::Instance().GetOpenedWindowByPath(kCollect));
  game.Tap("SMThreeGiftPackCollect/Root");
  game.Step();
  EXPECT_EQ(told, 1) << "told at the tap";
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(kCollect)) << "gone with the tap";
}

TEST_F(ScrewGiftOffers, APaymentInTheRewardTimeIsPaidAndEndsTheOffer) {
  List({SMActivityTypes::ThreeGiftPack}, "_b", -0.5);
  ASSERT_TRUE(packs.IsActivityInReward());
  EXPECT_FALSE(packs.IsShowEntrance());
  EXPECT_FALSE(packs.ShowThreeGiftPack(static_cast<int>(ConsumeSource::BoosterPurchase)));
  const int coins = Coins();
  Pay(70);
  EXPECT_EQ(Coins(), coins + 600);
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
}

TEST_F(ScrewGiftOffers, TheHomeQueueOpensTheOfferOncePerIntervalAndNeverAfterThePurchase) {
  List({SMActivityTypes::ThreeGiftPack}, "_c");
  ASSERT_TRUE(packs.CanShowUI());
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::ThreeGiftPackMainPath))
      << "the queue opens it, not the check";
  EXPECT_FALSE(packs.CanShowUI());
  packs.StorageThreeGiftPack().SetLastPopTime(APIManager::Instance().GetServerTime() - 6 * kHour);
  Pay(72);
  EXPECT_FALSE(packs.CanShowUI());
}

TEST_F(ScrewGiftOffers, ACoinShortfallOfABoosterOrAContinueOpensTheOfferAndItsCloseTheShop) {
  List({SMActivityTypes::ThreeGiftPack}, "_d");
  UserData::Instance().SetRes(ResourceId::SMCoin, 0, {});
  bool failed = false;
  ClientUtils::ConsumeResource(
      ResourceId::SMCoin, 500, {}, [&] { failed = true; }, true, {}, ConsumeSource::BoosterPurchase);
  EXPECT_TRUE(failed);
  game.WaitFor("SMThreeGiftPackMain");
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIShop));
  game.Tap("SMThreeGiftPackMain/Root/CloseButton");
  game.WaitForGone("SMThreeGiftPackMain");
  game.WaitFor("UIShopMain");
  UIManager::Instance().CloseWindow(SMUINameConst::UIShop);
  game.WaitForGone("UIShopMain");

  // Any other spending, and any after the purchase, goes straight to the shop.
  Pay(70);
  for (const ConsumeSource source : {ConsumeSource::Other, ConsumeSource::KeepPlaying}) {
    ClientUtils::ConsumeResource(ResourceId::SMCoin, 50'000, {}, {}, true, {}, source);
    game.WaitFor("UIShopMain");
    EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::ThreeGiftPackMainPath));
    UIManager::Instance().CloseWindow(SMUINameConst::UIShop);
    game.WaitForGone("UIShopMain");
  }
}

TEST_F(ScrewGiftOffers, ALevelIsFollowedByTheRunningActivitiesOnly) {
  List({SMActivityTypes::ThreeGiftPack}, "_e", -0.5);
  SMActivityHelper::ActivityMap followed;
  SMActivityHelper::ActiveActivity(followed);
  // The local server's schedule keeps the screw pass running beside it.
  EXPECT_FALSE(followed.contains(SMActivityTypes::ThreeGiftPack)) << "in its reward time it follows no level";
  List({SMActivityTypes::ThreeGiftPack}, "_e");
  SMActivityHelper::ActiveActivity(followed);
  EXPECT_TRUE(followed.contains(SMActivityTypes::ThreeGiftPack));
}

TEST(ScrewCircusGiftRewards, AddUpThePaidTierAndThenTheFreeTierByItem) {
  const SMCircusGift::Rewards paid{.RewardIds = {2001, 602}, .RewardNumber = {100, 1}};
  const SMCircusGift::Rewards free{.RewardIds = {2001, 1101, 603}, .RewardNumber = {50, 2}};
  EXPECT_EQ(SMActivityCircusGiftManager::SumRewards(&paid, &free),
            (ResList{ResData(ResourceId::SMCoin, 150), ResData(ResourceId::Hammer, 1), ResData(ResourceId::SMKey, 2)}))
      << "an item without its amount is left out";
  EXPECT_EQ(SMActivityCircusGiftManager::SumRewards(&paid, nullptr).size(), 2u);
}

TEST_F(ScrewGiftOffers, OnePurchaseOfTheCircusGiftPaysBothTiersOnceAndEndsTheOffer) {
  SMActivityCircusGiftManager& circus = SMActivityCircusGiftManager::Instance();
  List({SMActivityTypes::CircusGift}, "_f");
  ASSERT_TRUE(circus.IsShowEntrance());
  const int coins = Coins(), hammers = Hammers(), keys = UserData::Instance().GetRes(ResourceId::SMKey);
  for (const int other : {75, 3}) Pay(other);
  EXPECT_EQ(Coins(), coins) << "the free tier's row and others' rows buy nothing here";
  EXPECT_FALSE(circus.StorageCircusGift().IsBuy());
  Pay(74);
  EXPECT_EQ(Coins(), coins + 2500 + 800);
  EXPECT_EQ(Hammers(), hammers + 3);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMKey), keys + 5);
  EXPECT_TRUE(circus.StorageCircusGift().IsBuy());
  EXPECT_FALSE(circus.IsShowEntrance());
  EXPECT_FALSE(circus.GetCircusGiftModel());
  game.WaitFor("CommonGetReward");
  // The store took the money twice: the second payment is paid as well.
  Pay(74);
  EXPECT_EQ(Coins(), coins + 2 * (2500 + 800));
}

TEST_F(ScrewGiftOffers, TheCircusGiftStaysOnSaleInItsRewardTimeAndPopsOncePerInterval) {
  SMActivityCircusGiftManager& circus = SMActivityCircusGiftManager::Instance();
  List({SMActivityTypes::CircusGift}, "_g", -0.5);
  ASSERT_TRUE(circus.IsActivityInReward());
  EXPECT_TRUE(circus.IsShowEntrance());
  EXPECT_TRUE(circus.GetCircusGiftModel());
  EXPECT_TRUE(circus.CanShowUI());
  EXPECT_FALSE(circus.CanShowUI()) << "once a day";
  circus.StorageCircusGift().SetUiPopTime(APIManager::Instance().GetServerTime() - 25 * kHour);
  EXPECT_TRUE(circus.CanShowUI());
}

// The list comes every few minutes, and each runs this step. Outside the gift's window it once chose the row again by
// way of none, which counted as a change: the profile was saved and uploaded for nothing.
TEST_F(ScrewGiftOffers, OutsideItsWindowTheCircusGiftsStepOfAListChangesNothingInTheProfile) {
  SMActivityCircusGiftManager& circus = SMActivityCircusGiftManager::Instance();
  List({SMActivityTypes::CircusGift}, "_h");
  ASSERT_TRUE(circus.IsOpen());
  const int row = circus.StorageCircusGift().ActiveId();
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 3 * kHour);
  ASSERT_FALSE(circus.IsOpen());
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { circus.UpdateActivityState(); }));
  EXPECT_EQ(circus.StorageCircusGift().ActiveId(), row);
}

// A payment that lands while the offer's window is already leaving by its close button still shows its rewards once
// the window has gone.
TEST_F(ScrewGiftOffers, APaymentDuringTheOffersCloseStillShowsItsRewards) {
  struct Case {
    const char* type;
    std::string window, closeButton;
    int shopId, coins;
    const char* rewardWindow;
  };
  const Case cases[] = {
      {SMActivityTypes::CircusGift, SMActivityCircusGiftManager::kMainWindow, "CircusGiftMain/Root/e_CloseButton", 74,
       2500 + 800, "CommonGetReward"},
      {SMActivityTypes::ThreeGiftPack, SMUINameConst::ThreeGiftPackMainPath, "SMThreeGiftPackMain/Root/CloseButton", 71,
       1600, "SMThreeGiftPackCollect"},
  };
  for (const Case& offer : cases) {
    SCOPED_TRACE(offer.type);
    List({offer.type}, "_closing");
    UIManager::Instance().OpenWindow(offer.window, {});
    game.Tap(offer.closeButton);
    game.Step(3);
    ASSERT_TRUE(UIManager::Instance().GetOpenedWindowByPath(offer.window)) << "still leaving";
    const int coins = Coins();
    Pay(offer.shopId);
    game.WaitForGone(offer.closeButton);
    game.WaitFor(offer.rewardWindow);
    EXPECT_EQ(Coins(), coins + offer.coins) << "paid once";
    UIManager::Instance().CloseAllWindows();
    game.Wait(1);
  }
}

// Seconds of a clock that reads "HH:MM:SS"; -1 for anything else.
int ClockSeconds(const std::string& text) {
  int hours = 0, minutes = 0, seconds = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3) return -1;
  return (hours * 60 + minutes) * 60 + seconds;
}

// The entry on the screw home and the offer's window count down to the last moment that the gift can be bought: the
// run's end while it lasts, then the end of its time of rewards, in which it is still on sale.
TEST_F(ScrewGiftOffers, TheCircusGiftsClocksCountDownToTheLastMomentOfItsSale) {
  struct Case {
    double openHours;
    int secondsToBuy;
  };
  for (const Case& sale : {Case{1, 3600}, Case{-0.5, 1800}}) {
    SCOPED_TRACE(sale.openHours);
    List({SMActivityTypes::CircusGift}, fmt::format("_clock{}", sale.openHours), sale.openHours);
    ASSERT_TRUE(SMActivityCircusGiftManager::Instance().IsShowEntrance());
    game.Tap("Middle/SM");
    game.Wait(1.5);
    const std::string entry = game.TextOf("RightContent/UICircusGiftInlet/Root/TimeGroup/e_TextTime");
    EXPECT_NEAR(ClockSeconds(entry), sale.secondsToBuy, 60) << entry;
    UIManager::Instance().OpenWindow(SMActivityCircusGiftManager::kMainWindow, {});
    game.Wait(1.5);
    const std::string window = game.TextOf("CircusGiftMain/Root/TimeGroup/e_TimerText");
    EXPECT_NEAR(ClockSeconds(window), sale.secondsToBuy, 60) << window;
    UIManager::Instance().CloseWindow(SMActivityCircusGiftManager::kMainWindow);
    game.Wait(1);
  }
}

// The circus gift outlives a start of the game: a later start's interface knows its window too.
TEST(ScrewGiftOffersOverStarts, ALaterStartOpensTheCircusGiftsWindow) {
  {
    Driver first;
    EnterTheScrewHome(first);
    ListOffers(first, {SMActivityTypes::CircusGift}, "_first");
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "ScrewGiftOffersOverStarts" / "Later");
  Driver game;
  EnterTheScrewHome(game);
  ListOffers(game, {SMActivityTypes::CircusGift}, "_later");
  ASSERT_TRUE(SMActivityCircusGiftManager::Instance().IsShowEntrance());
  EXPECT_TRUE(UIManager::Instance().OpenWindow(SMActivityCircusGiftManager::kMainWindow, {}));
  game.WaitFor("CircusGiftMain/Root/e_CloseButton");
}

}  // namespace
}  // namespace velmora::ScrewScripts

#include <gtest/gtest.h>

#include <functional>

#include "drive/ads.h"
#include "drive/driver.h"
#include "economy/energy/energy_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/data/format.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "platform/ads/ad_network.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/piggy_bank_windows.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kCoinBar = "MainGroup/CurrencyBarGroup0/Text";
constexpr auto kLivesBar = "MainGroup/CurrencyBarGroup1/PowerText";

// Reads the model and not the currency bar, so that the two can be checked against each other
// while the bar lags behind.
int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

// With the server, and without.
class EconomyJourney : public testing::TestWithParam<bool> {
 protected:
  EconomyJourney() { game.EnterLobby(); }

  // GetParam() can be read in this initializer because gtest sets the parameter before it
  // constructs the fixture.
  Driver game{{.server = GetParam()}};
};

TEST_P(EconomyJourney, WithNoLivesTheWindowCountsDownAndSellsARefill) {
  EnergyModel& lives = EnergyModel::Instance();
  // Spends exactly what is held, which brings the count to zero whatever it was.
  ASSERT_TRUE(lives.CostEnergy(lives.EnergyNumber(), {}));
  game.Tap("MainGroup/Play");
  game.Wait(15);
  EXPECT_EQ(game.TextOf("UIBuyEnergy/CloseText"), "0");
  // A life takes 30:00 and 15 seconds were waited, so about 29:45 is left; the prefix accepts
  // 29:40 to 29:49, which leaves room for the time the tap takes.
  EXPECT_TRUE(game.TextOf("UIBuyEnergy/TextTime").starts_with("29:4")) << game.TextOf("UIBuyEnergy/TextTime");

  // 1800 seconds is one whole life interval. With the 15 already waited, the first life has come
  // and the second is still far off, so the count must be exactly 1.
  game.Skip(1800);
  game.Wait(1.5);
  EXPECT_EQ(game.TextOf("UIBuyEnergy/CloseText"), "1");

  // The price is read off the window before the tap, as the window is gone afterwards; the test
  // then holds for any configured price.
  const int left = Coins() - game.AmountOf("UIBuyEnergy/BuyCountText");
  game.Tap("UIBuyEnergy/BuyButton");
  game.Tap("CommonGetReward/Button");
  game.Wait(3);
  EXPECT_EQ(lives.EnergyNumber(), lives.MaxEnergy());
  EXPECT_EQ(Coins(), left);
  EXPECT_EQ(game.TextOf(kLivesBar), std::to_string(lives.MaxEnergy()));
  EXPECT_EQ(game.TextOf(kCoinBar), FormatValue(left, "N0"));
  EXPECT_TRUE(game.CanTap("MainGroup/Play"));
}

TEST_P(EconomyJourney, WhoeverOpenedTheLivesWindowIsAnsweredOnceAfterTheClaim) {
  EnergyModel::Instance().SetEnergy(0);
  int answers = 0;
  UIBuyEnergyController::Open([&] { ++answers; });
  game.Tap("UIBuyEnergy/BuyButton");
  game.WaitForGone("UIBuyEnergy");
  // The purchase has closed the window, but the answer must still be held back until the reward is
  // claimed.
  EXPECT_EQ(answers, 0);
  game.Tap("CommonGetReward/Button");
  // The wait gives a mistaken second answer time to arrive, so the count of 1 rules out doubles
  // too.
  game.Wait(3);
  EXPECT_EQ(answers, 1);
}

TEST_P(EconomyJourney, AClaimedRewardFliesHomeAndIsCreditedOnce) {
  const int before = Coins();
  int answers = 0;
  // Entries are split by semicolons, each an id and an amount: 101 with 250 is the coins checked
  // below, 302 with 3600 is an hour of unlimited lives in seconds.
  CommonGetRewardController::ShowAndUpdateUserData(ResData::ParseList("101,250;302,3600"), ItemChangeReason::MailSystem,
                                                   [&] { ++answers; });
  game.Tap("CommonGetReward/Button");
  EXPECT_EQ(answers, 0) << "before the flight has ended";
  // When the +250 comes into view the bar must still show the old balance; it may change only as
  // the flight lands.
  game.WaitFor("=+250");
  EXPECT_EQ(game.TextOf(kCoinBar), FormatValue(before, "N0"));

  game.WaitUntil("the flight ends", [&] { return answers > 0; });
  game.Wait(1);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(Coins(), before + 250);
  EXPECT_EQ(game.TextOf(kCoinBar), FormatValue(before + 250, "N0"));
  // 3600 seconds are 3,600,000 ms, so the bound allows 100 seconds to have run off since the
  // claim.
  EXPECT_GT(EnergyModel::Instance().EnergyUnlimitedLeftShowTime(), 3'500'000);
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());
  EXPECT_FALSE(game.Sees("CommonGetReward"));
}

INSTANTIATE_TEST_SUITE_P(Server, EconomyJourney, testing::Bool());

// A player for whom videos have unlocked.
class VideoJourney : public testing::Test {
 protected:
  VideoJourney() {
    // Unseen guides are marked before the lobby is entered, so that none of them gets in the way
    // of the taps.
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    // The level count is written straight to storage instead of being played for, and the wait
    // lets the running lobby take it up.
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(30);
    game.Wait(5);
  }

  Driver game;
  // A reference to the network the game itself uses, so setting its viewer takes effect in the
  // running game.
  DesktopAdNetwork& ads = adNetwork.StandIn();
};

TEST_F(VideoJourney, DoublesARewardOnlyWhenWatchedToTheEnd) {
  for (const auto viewer : {DesktopAdNetwork::Viewer::ClosesEarly, DesktopAdNetwork::Viewer::WatchesToTheEnd}) {
    ads.viewer = viewer;
    const int before = Coins();
    bool claimed = false;
    CommonGetRewardController::ShowAndUpdateUserData({{ResourceId::Coin, 100}}, {}, [&] {
      claimed = true;
    })->ShowAndBindingDailySignDouble();
    game.Tap("CommonGetReward/ButtonWatch", 30);
    game.Wait(3);
    // Closing early must cost nothing: the reward stays at 100, and only a full viewing makes it
    // 200.
    const int gain = viewer == DesktopAdNetwork::Viewer::WatchesToTheEnd ? 200 : 100;
    EXPECT_EQ(game.TextOf("CommonGetReward/Content"), FormatValue(gain, "N0"));
    game.Tap("CommonGetReward/Button");
    game.WaitUntil("the claim is answered", [&] { return claimed; });
    game.WaitForGone("CommonGetReward");
    EXPECT_EQ(Coins(), before + gain);
  }
}

// Offline no video can come: the sign-in's "Double" stands as a button rather than a loading ad that never ends, and a
// tap on it says that a connection is needed, as a purchase does; the reward stays as it was.
TEST_F(VideoJourney, OfflineTheDoubleSaysThatVideosNeedAConnection) {
  // The connection goes before the window opens, so the window already has to choose its button
  // offline.
  game.SetOnline(false);
  const int before = Coins();
  CommonGetRewardController::ShowAndUpdateUserData({{ResourceId::Coin, 100}}, {}, {})->ShowAndBindingDailySignDouble();
  game.Wait(2);
  EXPECT_FALSE(game.Sees("CommonGetReward/LoadingButton")) << "a video that cannot come is shown loading";
  game.Tap("CommonGetReward/ButtonWatch");
  game.WaitFor("UIPopupNotice");
  EXPECT_EQ(game.TextOf("UIPopupNotice/TextHint"), Localized("UI_no_internet_tips"));
  EXPECT_FALSE(game.Sees("SimulatedAd"));
  game.Tap("UIPopupNotice/ButtonNew");
  game.WaitForGone("UIPopupNotice");
  EXPECT_EQ(game.TextOf("CommonGetReward/Content"), "100");
  game.Tap("CommonGetReward/Button");
  game.WaitForGone("CommonGetReward");
  game.Wait(3);
  EXPECT_EQ(Coins(), before + 100);
}

// Offline, the windows that wait for their own video, the free gifts' and the piggy bank's, show its button too rather
// than a loading one that never ends, and a tap on it says that a connection is needed and pays nothing.
TEST_F(VideoJourney, OfflineTheFreeGiftsAndThePiggyBankSayThatVideosNeedAConnection) {
  // The name serves to find the window and its widgets on screen, the path to open and close it
  // through UIManager.
  const struct {
    const char* window;
    const char* path;
    const char* watch;
    const char* loading;
    std::function<void()> open;
  } kWindows[] = {
      {"UIDailyRV", UINameConst::UIDailyRV, "UIDailyRV/BottomGroup/ReplayButton", "UIDailyRV/BottomGroup/LoadingButton",
       [] {
         DailyRVModel::Instance().RefreshRVShopList();
         UIManager::Instance().OpenWindow(UINameConst::UIDailyRV);
       }},
      {"UIPopupPigBank", UIPopupPigBankController::kPath, "UIPopupPigBank/ADButton", "UIPopupPigBank/LoadingButton",
       [] {
         PiggyBankModel& bank = PiggyBankModel::Instance();
         // Awards are paid in until the bank can be claimed, so the fill size is not assumed; the
         // loop ends only if awards do fill the bank.
         bank.UpdatePiggyBank();
         while (!bank.CanPiggyGet()) bank.AwardPigBank();
         UIManager::Instance().OpenWindow(UIPopupPigBankController::kPath);
       }}};
  game.SetOnline(false);
  for (const auto& window : kWindows) {
    SCOPED_TRACE(window.window);
    const int before = Coins();
    window.open();
    game.WaitFor(window.window);
    game.Wait(2);
    EXPECT_FALSE(game.Sees(window.loading)) << "a video that cannot come is shown loading";
    game.Tap(window.watch);
    game.WaitFor("UIPopupNotice");
    EXPECT_EQ(game.TextOf("UIPopupNotice/TextHint"), Localized("UI_no_internet_tips"));
    EXPECT_FALSE(game.Sees("SimulatedAd"));
    game.Tap("UIPopupNotice/ButtonNew");
    game.WaitForGone("UIPopupNotice");
    EXPECT_EQ(Coins(), before);
    // Closed by code, so that the next window in the table opens on a clear screen.
    UIManager::Instance().CloseWindow(window.path);
    game.WaitForGone(window.window);
  }
}

TEST_F(VideoJourney, GivesALifeOnceTheDaysDiscountIsGone) {
  ads.viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  EnergyModel& lives = EnergyModel::Instance();
  lives.SetEnergy(0);
  // Stamping a purchase at the present time uses up the day's discount, which makes the window
  // offer the video button.
  StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
  UIBuyEnergyController::Open();
  game.WaitFor("UIBuyEnergy/ReplayButton");
  const int promised = std::stoi(game.TextOf("UIBuyEnergy/Text2"));
  game.Tap("UIBuyEnergy/ReplayButton");
  game.Tap("CommonGetReward/Button");
  // Without this, a promise of 0 would match the 0 lives set above and the test would pass with
  // nothing granted.
  EXPECT_GT(promised, 0);
  EXPECT_EQ(lives.EnergyNumber(), promised);
}

}  // namespace
}  // namespace velmora

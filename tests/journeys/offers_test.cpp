#include <gtest/gtest.h>

#include <csignal>

#include "configs/global_config_manager.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/offers.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "journeys/offer_steps.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "platform/store/desktop_store.h"
#include "storage/records/activities/offer_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr int kCentrePackCoins = 2600;

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
int CoinsGained() { return Coins() - GlobalConfigManager::Instance().GetNumValue("InitCoin"); }

// Leaps the clock `hours` at a time, asking the server for its list after each leap, until the offer is in its next
// run, which must be open.
void LeapToTheNextRun(Driver& game, ActivityEntityBase& offer, double hours) {
  const std::string run = offer.ActivityId;
  for (int steps = 0; steps < 40 && offer.ActivityId == run; ++steps) {
    game.Skip(hours * 3600);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Wait(2);
  }
  ASSERT_NE(offer.ActivityId, run);
  ASSERT_GT(offer.GetActivityLeftTime(), 0);
}

// Buys the gift packs' centre pack from the entry on the side bar.
void BuyCentrePack(Driver& game) {
  game.Tap("UIPopupThreeGiftPack", Driver::kPatience);
  game.WaitFor("ThreeGiftPackMain/Root/Centre/BuyButton");
  game.Wait(0.5);
  game.Tap("ThreeGiftPackMain/Root/Centre/BuyButton");
  game.Tap(kPay, Driver::kPatience);
}

using OfferJourney = OwnDataTest;

TEST_F(OfferJourney, APlayerBuysTheGiftPacksCentrePackCollectsItAndTheEntryGoes) {
  Driver game;
  EnterWithEveryOffer(game);
  ActivityThreeGiftPackManager& packs = ActivityThreeGiftPackManager::ThreeGiftPack();
  ASSERT_TRUE(packs.IsShowEntrance());
  const int coins = Coins();
  BuyCentrePack(game);
  // Paid before any window moves.
  game.WaitUntil("the pack", [&] { return Coins() == coins + kCentrePackCoins; });
  game.Tap("ThreeGiftPackCollect/Root", Driver::kPatience);
  game.WaitForGone("ThreeGiftPackCollect");
  game.Wait(2);
  EXPECT_EQ(Coins(), coins + kCentrePackCoins);
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
  game.WaitUntil("the entry to go", [&] { return !game.Sees("UIPopupThreeGiftPack"); });

  // Bought, it pops up no more; the bee's packs still do, once in their interval, and when energy runs out.
  EXPECT_FALSE(packs.CanShowUI());
  ActivityThreeGiftPackManager& bee = ActivityThreeGiftPackManager::ThreeGiftPackBee();
  EXPECT_TRUE(bee.CanShowUI());
  game.Tap("ThreeGiftPackBeeMain/Root/CloseButton", Driver::kPatience);
  game.WaitForGone("ThreeGiftPackBeeMain");
  EXPECT_FALSE(bee.CanShowUI());
  // Out of lives, and past the pack's unlimited hour, the play button brings the lives window, and closing it brings
  // an offer; the bee's comes in turn.
  EnergyModel::Instance().SetEnergy(0);
  EnergyModel::Instance().SetEnergyUnlimitedTimeDirectly(0);
  for (int tries = 0; tries < 5 && !game.Sees("ThreeGiftPackBeeMain"); ++tries) {
    game.Tap("MainGroup/Play", Driver::kPatience);
    game.Tap("UIBuyEnergy/Root/UIBg/BG/WindowsGroup/CloseButton", Driver::kPatience);
    game.WaitForGone("UIBuyEnergy");
    game.Wait(1);
    if (game.Sees("ThreeGiftPackBeeMain")) break;
    // Another offer came first: it closes as the player would.
    for (const char* close : {"UIEndless2SeaMain/Root/CloseButton", "UIEndlessMusicMain/Root/CloseButton",
                              "ThreeGiftPackMain/Root/CloseButton"}) {
      if (game.CanTap(close)) game.Tap(close);
    }
    game.Wait(1);
  }
  EXPECT_TRUE(game.Sees("ThreeGiftPackBeeMain"));
}

// A run in a process of its own, which ends with no chance to save.
void PlayAndKill(const std::function<void(Driver&)>& play) {
  const auto run = [&] {
    Driver game;
    EnterWithEveryOffer(game);
    play(game);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
}

TEST_F(OfferJourney, APackPaidJustBeforeAKillArrivesOnceAfterTheRestart) {
  PlayAndKill([](Driver& game) {
    BuyCentrePack(game);
    // The store has taken the money; the game dies before it hears so.
    game.WaitUntil("the payment", [] { return storeService.StandIn().IsUnconfirmed("velmora.giftpack.centre"); });
  });
  Driver game;
  EnterWithEveryOffer(game);
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), kCentrePackCoins);
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), kCentrePackCoins);
}

TEST_F(OfferJourney, TheSeaLineIsClaimedPastItsEndAndItsBoxesAtFiveAndTen) {
  Driver game;
  EnterWithEveryOffer(game);
  EndlessLineOffer& sea = EndlessLineOffer::Sea();
  ASSERT_TRUE(sea.IsEnable());
  game.Tap("UIPopupEndless2Sea", Driver::kPatience);
  game.WaitFor("UIEndless2SeaMain");
  const int steps = static_cast<int>(sea.GetRewardLines().size());
  for (int claim = 0; claim < steps + 1; ++claim) {
    SCOPED_TRACE(claim);
    const int before = sea.RewardCount();
    const auto content = game.Find("UIEndless2SeaMain/Root/Scroll/Viewport/Content");
    ASSERT_TRUE(content);
    game.Tap(content->Children().back()->Child("BuyBtn"));
    game.Wait(0.5);
    if (game.Sees(kPay)) game.Tap(kPay);
    game.WaitUntil("the claim", [&] { return sea.RewardCount() == before + 1; });
    game.Wait(3);
    if (game.Sees("Endless2SeaCollect/Root/CollectButton")) {
      game.Tap("Endless2SeaCollect/Root/CollectButton");
      game.WaitForGone("Endless2SeaCollect");
    }
  }
  EXPECT_EQ(sea.CurrentLine(), sea.GetRewardLines()[1]->Id) << "past the end the line starts again";
  EXPECT_EQ(sea.ReceivedBoxNums(), (std::vector<int>{5, 10}));
  game.Tap("UIEndless2SeaMain/Root/CloseButton");
  game.WaitForGone("UIEndless2SeaMain");
}

TEST_F(OfferJourney, TheMusicLineIsClaimedPastItsEnd) {
  Driver game;
  EnterWithEveryOffer(game);
  EndlessLineOffer& music = EndlessLineOffer::Music();
  game.Tap("UIPopupEndlessMusic", Driver::kPatience);
  game.WaitFor("UIEndlessMusicMain");
  const auto lines = music.GetRewardLines();
  for (size_t claim = 0; claim < lines.size() + 1; ++claim) {
    SCOPED_TRACE(claim);
    const int before = music.CurrentLine();
    const auto content = game.Find("UIEndlessMusicMain/Root/Scroll/Viewport/Content");
    game.Tap(content->Children().back()->Child("BuyBtn"));
    game.Wait(0.5);
    if (game.Sees(kPay)) game.Tap(kPay);
    game.WaitUntil("the claim", [&] { return music.CurrentLine() != before; });
    game.Wait(3);
  }
  EXPECT_EQ(music.CurrentLine(), lines[1]->Id);
}

// The music line left open while the offer ends says so, and its current step then pays nothing: the window leaves.
TEST_F(OfferJourney, TheMusicLineLeftOpenPastItsEndSaysSoAndPaysNoStep) {
  constexpr auto kMusic = "UIEndlessMusicMain";
  Driver game;
  EnterWithEveryOffer(game);
  EndlessLineOffer& music = EndlessLineOffer::Music();
  game.Tap("UIPopupEndlessMusic", Driver::kPatience);
  game.WaitFor(kMusic);
  KeepOpenPastTheEnd(game, music.GetActivityLeftTime(), std::string(kMusic) + "/Root/TimeGroup/TimerText");
  const int line = music.CurrentLine(), coins = Coins();
  const auto content = game.Find(std::string(kMusic) + "/Root/Scroll/Viewport/Content");
  ASSERT_TRUE(content);
  ExpectBuyToCloseUnsold(game, kMusic, [&] { game.Tap(content->Children().back()->Child("BuyBtn")); });
  EXPECT_EQ(music.CurrentLine(), line);
  EXPECT_EQ(Coins(), coins);

  // Open in a later run, either line's window leaves when the clock leaps into the run after it.
  const struct {
    EndlessLineOffer& offer;
    const char *entry, *window;
  } lines[] = {{music, "UIPopupEndlessMusic", kMusic},
               {EndlessLineOffer::Sea(), "UIPopupEndless2Sea", "UIEndless2SeaMain"}};
  for (const auto& [offer, entry, window] : lines) {
    SCOPED_TRACE(window);
    if (offer.GetActivityLeftTime() <= 0) LeapToTheNextRun(game, offer, 6);
    game.Tap(entry, Driver::kPatience);
    game.WaitFor(window);
    LeapToTheNextRun(game, offer, offer.GetActivityLeftTime() / 3'600'000.0 + 7);
    EXPECT_FALSE(game.Sees(window));
  }
}

// The gift packs' window left open while the offer ends says so, and a pack tapped then is not sold: the window
// leaves.
TEST_F(OfferJourney, TheGiftPacksLeftOpenPastTheirEndSayItAndSellNothing) {
  constexpr auto kBuy = "ThreeGiftPackMain/Root/Centre/BuyButton";
  Driver game;
  EnterWithEveryOffer(game);
  ActivityThreeGiftPackManager& packs = ActivityThreeGiftPackManager::ThreeGiftPack();
  game.Tap("UIPopupThreeGiftPack", Driver::kPatience);
  game.WaitFor(kBuy);
  KeepOpenPastTheEnd(game, packs.GetActivityLeftTime(), "ThreeGiftPackMain/Root/TimeGroup/TimerText");
  ExpectBuyToCloseUnsold(game, "ThreeGiftPackMain", [&] { game.Tap(kBuy); });
  EXPECT_FALSE(packs.StorageThreeGiftPack().IsBuy());

  // Open in a later run, the window leaves when the clock leaps into the run after it.
  LeapToTheNextRun(game, packs, 6);
  game.Tap("UIPopupThreeGiftPack", Driver::kPatience);
  game.WaitFor(kBuy);
  LeapToTheNextRun(game, packs, packs.GetActivityLeftTime() / 3'600'000.0 + 12);
  EXPECT_FALSE(game.Sees("ThreeGiftPackMain"));
}

TEST_F(OfferJourney, TheTreasureIsShuffledClaimedBoughtAndFinishedWithItsSummary) {
  Driver game;
  EnterWithEveryOffer(game);
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  ASSERT_TRUE(treasure.IsEnable());
  const int coins = Coins();
  game.Tap("EndlessTreasureButton", Driver::kPatience);
  game.WaitFor("EndlessTreasureMain");
  const int steps = static_cast<int>(treasure.CurRewardLines().size());
  int expected = 0;
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    const int id = treasure.CurRewardLine()->Id;
    for (const ResData& reward : treasure.GetChestRewards(id)) {
      if (reward.id == ResourceId::Coin) expected += reward.count;
    }
    // The shuffle starts, and the claim does not wait for it.
    game.Wait(1.2);
    const std::string cell = fmt::format("EndlessTreasureMain/Step{}", step + 1);
    if (treasure.GetRewardLineData(id)->ShopId > 0) {
      game.Tap(cell + "/Buttons/PriceButton");
      game.Tap(kPay, Driver::kPatience);
      game.WaitUntil("the box", [&] { return treasure.IsChestClaimed(id); });
      game.Tap(game.WaitFor("CommonGetReward/Button"));
    } else {
      game.Tap(cell + "/Buttons/FreeButton");
      game.WaitUntil("the step", [&] { return treasure.IsChestClaimed(id); });
    }
    game.Wait(3);
  }
  // The last claim closes the line and sums up what it gave.
  game.WaitForGone("EndlessTreasureMain");
  game.Tap(game.WaitFor("CommonGetReward/Button"));
  game.Wait(2);
  EXPECT_EQ(Coins(), coins + expected);
  EXPECT_TRUE(treasure.IsGetAllRewards());
  EXPECT_FALSE(treasure.IsEnable());
}

// The treasure's window left open while the offer ends says so.
TEST_F(OfferJourney, TheTreasureLeftOpenPastItsEndSaysSo) {
  Driver game;
  EnterWithEveryOffer(game);
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  ASSERT_TRUE(treasure.IsEnable());
  game.Tap("EndlessTreasureButton", Driver::kPatience);
  game.WaitFor("EndlessTreasureMain");
  KeepOpenPastTheEnd(game, treasure.GetActivityLeftTime(), "EndlessTreasureMain/Root/TopGroup/TimeGroup/TimerText");
}

TEST_F(OfferJourney, ANewPlayersFirstPurchasePackIsBoughtAndNeverShownAgain) {
  {
    Driver game;
    EnterWithEveryOffer(game);
    const int coins = Coins();
    ASSERT_TRUE(UIManager::Instance().OpenWindow("UI/Activities/FirstPayPack/Prefabs/FirstPayPack"));
    game.Tap("FirstPayPack/Root/PayButton", Driver::kPatience);
    game.Tap(kPay, Driver::kPatience);
    game.WaitForGone("FirstPayPack");
    game.Tap(game.WaitFor("CommonGetReward/Button"));
    game.Wait(2);
    EXPECT_EQ(Coins(), coins + 1000);
    EXPECT_TRUE(StorageManager::GetStorage<StorageHome>()->FirstPayPackData().IsBuy());
  }
  Driver game;
  EnterWithEveryOffer(game);
  game.Wait(3);
  EXPECT_FALSE(game.Sees("FirstPayPack"));
}

TEST_F(OfferJourney, APropThePlayerCannotPayForOpensTheGiftPacksAndClosingThemTheShop) {
  Driver game;
  DriveAds::WatchAllUnseen(game);
  EnterWithEveryOffer(game);
  EnterLevel(game, 12);
  UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
  UserData::Instance().SetRes(ResourceId::Coin, 0, {});
  game.Wait(1.5);
  game.Tap("PropsRereshButton/PropButton", Driver::kPatience);
  game.Tap("Progress2/GameButton/Button", Driver::kPatience);
  game.WaitFor("ThreeGiftPackMain/Root/CloseButton");
  EXPECT_FALSE(game.Sees("UIShopMain"));
  game.Wait(0.5);
  game.Tap("ThreeGiftPackMain/Root/CloseButton");
  game.WaitForGone("ThreeGiftPackMain");
  game.WaitFor("UIShopMain");
}

TEST_F(OfferJourney, ALostLevelBringsTheMusicLineOnTheWayHome) {
  Driver game;
  DriveAds::WatchAllUnseen(game);
  EnterWithEveryOffer(game);
  EnterLevel(game, 12);
  LoseLevel(game);
  game.Tap("UIRevive/GroupButton/ButtonClose", Driver::kPatience);
  game.Tap("UIGameFailed/ExitButton", Driver::kPatience);
  // The popups on the way home come one after the other; the others are closed as they come.
  const std::pair<const char*, const char*> kOthers[] = {
      {"ThreeGiftPackMain", "ThreeGiftPackMain/Root/CloseButton"},
      {"ThreeGiftPackBeeMain", "ThreeGiftPackBeeMain/Root/CloseButton"},
      {"EndlessTreasureMain", "EndlessTreasureMain/TopGroup/CloseButton"}};
  bool seen = false;
  for (int popup = 0; popup < 8 && !seen; ++popup) {
    game.Wait(2);
    seen = game.Sees("UIEndlessMusicMain");
    for (const auto& [window, close] : kOthers) {
      if (!seen && game.Sees(window)) {
        game.Tap(close);
        game.WaitForGone(window);
      }
    }
  }
  EXPECT_TRUE(seen);
  // And not again within its cool-down.
  EXPECT_FALSE(EndlessLineOffer::Music().FailIsCanPop());
}

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/guide/guide_sub_system.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/data/preferences.h"
#include "engine/render/screen.h"
#include "journeys/killed_run.h"
#include "journeys/shots.h"
#include "levels/screw_check.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/screens/shop/screw_offer_windows.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using ScrewScripts::ScrewMatchGameManager;

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
// The screw coins of the short page that the journey buys.
constexpr auto kCoinsProduct = "velmora.sm.coins2";
constexpr int kCoins = 700;

StorageScrewMatch& Progress() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
using ScrewJourney = EngineTest;

TEST_F(ScrewJourney, TheShortScrewLevelsFollowOneAnotherFromTheScrewHome) {
  Driver game;
  game.EnterLobby();
  Progress().SetCurLevel(2);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  for (int level = 3; level <= 8; ++level) {
    game.WaitUntil("level " + std::to_string(level), [&] { return PlayingScrewLevel() == level; });
    PastScrewNotices(game);
    const auto survey = levels::screw::SurveyFile(level, ScrewScripts::LoadLevelData(level), 0);
    ASSERT_TRUE(survey.solution) << level;
    const ScrewReplay play = TapScrews(game, *survey.solution);
    ASSERT_TRUE(play.won) << level << ": " << play.failure;
    const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
    game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
    EXPECT_GT(UserData::Instance().GetRes(ResourceId::SMCoin), coins - 1) << "paid as the window opened";
    EXPECT_EQ(Progress().CurLevel(), level);
  }
  // The last short level goes on to the next one too; the home comes after that.
  game.WaitUntil("level 9", [] { return PlayingScrewLevel() == 9; });
  EXPECT_EQ(SceneFsm::Instance().GetCurrSceneType(), StatusType::SMGame);
}

std::string PlayedScrewFile() { return ScrewMatchGameManager::Instance()->GetLevelJsonFilePath(); }

// Past the last designed level the home's Play goes round the loop: level 101 plays the loop's first row, is won by
// taps and counted, and level 102 plays the loop's second row.
TEST_F(ScrewJourney, PastTheLastDesignedLevelTheHomePlaysTheLoopsLevels) {
  Driver game;
  game.EnterLobby();
  const auto* loop = ScrewScripts::GameGlobal::ConfigMgr()->GetKeptTables<ScrewScripts::TableLoop>();
  const auto* rows = ScrewScripts::GameGlobal::ConfigMgr()->GetKeptTables<ScrewScripts::TableLevelConfig>();
  ASSERT_TRUE(loop && rows && loop->size() >= 2);
  const int last = rows->back()->id;
  const auto fileOf = [](int row) {
    return ScrewScripts::LevelDataPath(
        ScrewScripts::GameGlobal::ConfigMgr()->GetConfig<ScrewScripts::TableLevelConfig>(row)->LevelID_IOS);
  };
  Progress().SetCurLevel(last);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  constexpr auto kPlay = "SMMainGroup/BottomGroup/PlayButton";
  game.WaitFor(kPlay);
  game.Wait(1);
  JourneyShot(game, "home");
  game.Tap(kPlay);
  game.WaitUntil("the level after the last", [&] { return PlayingScrewLevel() == last + 1; });
  EXPECT_EQ(PlayedScrewFile(), fileOf((*loop)[0]->LevelID));
  PastScrewNotices(game);
  JourneyShot(game, "board");
  const ScrewReplay play = WinScrewLevel(game, last + 1);
  ASSERT_TRUE(play.won) << play.failure;
  constexpr auto kContinue = "UIGameVictory/Root/Buttons/UIBtn_Continue";
  game.WaitUntil("the victory", [&] { return game.CanTap(kContinue); });
  game.Wait(1);
  JourneyShot(game, "victory");
  // With the banner under it, the window keeps its size in the middle of the screen and its title in sight.
  EXPECT_NEAR(game.PixelOf(game.Find(kContinue)).x, Screen::Size().x / 2, 2);
  EXPECT_GT(game.PixelOf(game.Find("UIGameVictory/Root/Trophy")).y,
            game.PixelOf(game.Find("UIGameVictory/Root/Title")).y)
      << "the trophy stands under the title";
  EXPECT_EQ(Progress().CurLevel(), last + 1);
  game.Tap(kContinue);
  // Past the short first levels a win goes back to the home, whose popups the player closes.
  game.WaitUntil(
      "the screw home",
      [&] {
        CloseWindowsBut(game);
        return PlayingScrewLevel() == 0 && game.CanTap(kPlay);
      },
      60);
  game.Tap(kPlay);
  game.WaitUntil("the next level", [&] { return PlayingScrewLevel() == last + 2; });
  EXPECT_EQ(PlayedScrewFile(), fileOf((*loop)[1]->LevelID));
}

// Level 1 won by taps from the screw home: the game is killed two seconds after the victory shows, which a player may
// lose, and the next start's Play plays level 2 afresh, with level 1's count of attempts gone.
TEST_F(ScrewJourney, AWonLevelIsKeptWhenTheGameIsKilledAtItsVictory) {
  PlayAndKill([](Driver& game) {
    Progress().SetCurLevel(0);
    Preferences::SetInt("1", 2);
    game.Wait(1.5);
    game.Tap("Middle/SM");
    game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
    const ScrewReplay play = WinScrewLevel(game, 1);
    if (!play.won) std::_Exit(1);
    game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
    PlayInRealTime(game, 2);
  });
  Driver game;
  game.EnterLobby();
  EXPECT_EQ(Progress().CurLevel(), 1);
  EXPECT_FALSE(Preferences::HasKey("1")) << "the won level's attempts are forgotten";
  // A restart comes back to the screw home, whose popups the player closes; its buttons wait for the way in.
  game.Wait(1.5);
  constexpr auto kPlay = "SMMainGroup/BottomGroup/PlayButton";
  game.WaitUntil(
      "the screw home",
      [&] {
        CloseWindowsBut(game);
        return game.CanTap(kPlay);
      },
      60);
  game.Tap(kPlay);
  game.WaitUntil("level 2", [] { return PlayingScrewLevel() == 2; });
}

// Back from a won level, after an interstitial of this run, the home's queue offers the end of ads; bought, the offer
// and the home's remove-ads entrance go.
TEST_F(ScrewJourney, TheRemoveAdsOfferPopsOnTheWayBackFromALevelAndIsBoughtThere) {
  constexpr int kLevel = 10;
  constexpr auto kOffer = "UISkipAds/Root/UIBg/WindowsGroup/";
  Driver game;
  game.EnterLobby();
  AdSubSystem::Instance().PlayedInterstitialDuringLogin = true;
  Progress().SetCurLevel(kLevel - 1);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("the level", [] { return PlayingScrewLevel() == kLevel; });
  PastScrewNotices(game);
  const auto survey = levels::screw::SurveyFile(kLevel, ScrewScripts::LoadLevelData(kLevel), 0);
  ASSERT_TRUE(survey.solution);
  const ScrewReplay play = TapScrews(game, *survey.solution);
  ASSERT_TRUE(play.won) << play.failure;
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));

  // The queue's earlier popups come first.
  const std::string buy = std::string(kOffer) + "ButtonBuy";
  game.WaitUntil("the remove-ads offer", [&] {
    if (game.CanTap("UIPopupDailySign/Root/UIBg/ButtonClose")) game.Tap("UIPopupDailySign/Root/UIBg/ButtonClose");
    return game.CanTap(buy);
  });
  EXPECT_TRUE(game.Sees("RightContent/UIAdsInlet")) << "ten levels passed";
  game.Tap(buy);
  game.Tap(kPay);
  game.WaitUntil("the ads to go", [] { return StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds(); });
  game.WaitForGone("UISkipAds");
  EXPECT_FALSE(game.Sees("RightContent/UIAdsInlet"));
  EXPECT_FALSE(ScrewScripts::UISkipAdsController::CanShowUI());
}

// The tile home's guide to its keys, due after the second tile level, does not dim the screw home, whose popups go on;
// it shows once the player is back on the tile home.
TEST_F(ScrewJourney, TheTileHomesKeyGuideWaitsForTheTileHome) {
  constexpr auto kKeyGuide = "GUIDE_7";
  Driver game;
  game.EnterLobby();
  for (int level = 1; level <= 2; ++level) {
    PlayNextLevel(game);
    PlayLevel(game);
    GoHomeAfterVictory(game);
    PassPopups(game);
  }
  ASSERT_GT(UserData::Instance().GetRes(ResourceId::Key), 0);
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove(kKeyGuide);

  Progress().SetCurLevel(4);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });
  game.Tap("SMMainGroup/BottomGroup/PlayButton");
  const ScrewReplay play = WinScrewLevel(game, 5);
  ASSERT_TRUE(play.won) << play.failure;
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 6; });
  LeaveScrewLevelForHome(game);

  game.WaitUntil("the lobby", [] { return SceneFsm::Instance().IsInHome(); });
  constexpr double kWatchSeconds = 8;
  EXPECT_FALSE(game.StepUntil([&] { return game.Sees("UIGuidePortrait") || GuideSubSystem::Instance().Current(); },
                              kWatchSeconds))
      << "a guide over the screw home";
  // The screw home's popups come one after another; the player closes each and goes to the tile home.
  const auto onTheTileHome = [] {
    return StorageManager::GetStorage<StorageHome>()->Lastuitype() == static_cast<int>(LobbyView::Home);
  };
  game.WaitUntil(
      "the tile home",
      [&] {
        CloseWindowsBut(game);
        // The next popup may spring up as the finger comes down.
        if (game.CanTap("Middle/Tile")) {
          try {
            game.Tap("Middle/Tile", 1);
          } catch (const DriveError&) {
          }
        }
        return onTheTileHome();
      },
      60);
  game.WaitUntil("the key guide", [&] { return SeesGuide(game); });
  EXPECT_EQ(GuideSubSystem::Instance().Current()->guideId, kKeyGuide);
  ASSERT_TRUE(FollowGuide(game));
  EXPECT_TRUE(StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().ContainsKey(kKeyGuide));
}

int CoinsGained() {
  return UserData::Instance().GetRes(ResourceId::SMCoin) -
         ScrewScripts::GlobalConfigManager::Instance().GetNumValue("InitCoin");
}
const CoinPurchase kCoinsBought{kCoinsProduct, ScrewScripts::ShopModel::kPaidEvent, &CoinsGained};
bool IsSettled() { return IsSettled(kCoinsBought); }

// From the screw home, by the coin bar's "+", to the store's sheet for the screw coins.
void TapToBuyScrewCoins(Driver& game) {
  constexpr auto kAddCoins = "SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/ButtonAdd";
  // The tabs wait for the way into the lobby. A restart comes back to the screw home.
  game.Wait(1.5);
  if (game.CanTap("Middle/SM")) game.Tap("Middle/SM");
  game.WaitUntil("the screw home", [&] { return game.CanTap(kAddCoins); });
  game.Tap(kAddCoins);
  game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose");
  game.Wait(1);
  if (!game.Sees("=" + std::to_string(kCoins))) game.Tap("ButtonShowMore");
  const Ref<Node> button = game.WaitFor("=" + std::to_string(kCoins))->Parent()->Child("ButtonBuy");
  for (int drag = 0; drag < 5 && game.PixelOf(button).y > 1100; ++drag) game.Drag({384, 1000}, {384, 500});
  game.Wait(0.5);
  game.Tap(button);
}

// How many of the shop's cells bear that name.
int CellsNamed(const Driver& game, std::string_view name) {
  const std::string dump = game.Dump();
  const std::string quoted = fmt::format("\"{}\"", name);
  int count = 0;
  for (size_t at = dump.find(quoted); at != std::string::npos; at = dump.find(quoted, at + 1)) ++count;
  return count;
}

void OpenTheScrewShop(Driver& game) {
  game.Tap(game.WaitFor("SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/ButtonAdd"));
  game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose");
  game.Wait(1);
}

// The home's coin and key "+" hide while the shop is open over the home; as it closes they are back in the first frame
// that no longer shows it, not a frame or more later, over a bare bar.
TEST_F(ScrewJourney, TheCoinBarsPlusIsBackInTheFrameThatTheShopLeaves) {
  constexpr auto kAddCoins = "SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/ButtonAdd";
  constexpr auto kShop = "UIShopMain/Root/TopGroup/ButtonClose";
  Driver game;
  game.EnterLobby();
  game.Wait(1.5);
  game.Tap("Middle/SM");
  OpenTheScrewShop(game);
  EXPECT_FALSE(game.Sees(kAddCoins));
  game.Tap(kShop);
  int frames = 0;
  while (game.Sees(kShop) && frames < 120) {
    EXPECT_FALSE(game.Sees(kAddCoins)) << "frame " << frames;
    game.Step();
    ++frames;
  }
  ASSERT_FALSE(game.Sees(kShop));
  EXPECT_TRUE(game.Sees(kAddCoins)) << "frame " << frames << " shows neither the shop nor the coins' \"+\"";
  game.Step();
  EXPECT_TRUE(game.Sees(kAddCoins));
}

// A player who has paid before buys the 700 coins: the bundle that fits their spending leads the page, and the one it
// displaces stays on it, also after a restart.
TEST_F(ScrewJourney, TheShopListsEachBundleOnceAfterACoinPurchase) {
  constexpr int kPaidBefore = 499;
  const auto expectEachBundleOnce = [](const Driver& game) {
    EXPECT_EQ(CellsNamed(game, "Workshop"), 1);
    EXPECT_EQ(CellsNamed(game, "Toolbox"), 1);
  };
  {
    Driver game;
    game.EnterLobby();
    StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(kPaidBefore);
    TapToBuyScrewCoins(game);
    game.Tap(kPay);
    game.WaitUntil("the coins", [] { return CoinsGained() == kCoins; });
    game.Tap(game.WaitFor("=Claim"));
    game.Tap(game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose"));
    game.WaitForGone("UIShopMain");
    OpenTheScrewShop(game);
    expectEachBundleOnce(game);
    game.WaitForTheSave();
  }
  Driver game;
  game.EnterLobby();
  game.Wait(1.5);
  if (game.CanTap("Middle/SM")) game.Tap("Middle/SM");
  OpenTheScrewShop(game);
  expectEachBundleOnce(game);
}

class KilledScrewPurchase : public EngineTest, public testing::WithParamInterface<PurchaseMoment> {};

TEST_P(KilledScrewPurchase, ArrivesOnceIfItWasPaid) {
  const auto run = [] {
    Driver game;
    game.EnterLobby();
    TapToBuyScrewCoins(game);
    GetParam().reach(game, kCoinsBought);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  const int purchases = GetParam().isPaid ? 1 : 0;
  Driver game;
  game.EnterLobby();
  game.Wait(2);
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), purchases * kCoins);
  EXPECT_EQ(CentsBooked(), purchases * 199u);
  EXPECT_FALSE(ScrewScripts::ShopModel::Instance().IsPaying());
  if (purchases > 0) EXPECT_TRUE(IsSettled());
}
INSTANTIATE_TEST_SUITE_P(When, KilledScrewPurchase, testing::ValuesIn(kPurchaseMoments),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace velmora

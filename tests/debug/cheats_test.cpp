/*
 * Checks the tester's cheats on the option table itself and through the debug panel of a running
 * game, where an option is pressed or typed into and the effect is read from the game's own state.
 * The journeys enter the lobby before they open the panel. The last test plays one game in a child
 * process and a second one in the test's own, so that only what was stored can pass between them.
 */
#include "debug/cheat_options.h"
#include "framework/utils/time_utils.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <iostream>

#include "app/scenes/scene_fsm.h"
#include "debug/debug_panel.h"
#include "debug/tester_journey.h"
#include "drive/streaks.h"
#include "drive/tile_play.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "framework/utils/common_time.h"
#include "game/tile/core/m3_const.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "liveops/core/ab_test_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr auto kCoinBar = "MainGroup/CurrencyBarGroup0/Text";

TEST(CheatOptions, EveryOptionHasACategoryALabelAndWhatItsKindNeeds) {
  for (const CheatOption& option : CheatOptions::Current().Options()) {
    EXPECT_FALSE(option.category.empty()) << option.member;
    EXPECT_FALSE(option.label.empty()) << option.member;
    if (option.kind == OptionKind::Button) {
      EXPECT_TRUE(option.press) << option.member;
    } else {
      // An option that is not a button shows a value, so it needs a getter.
      EXPECT_TRUE(option.get) << option.member;
    }
    // Comparing addresses finds doubled names: a lookup by name can return only one of two
    // options, so the other one fails.
    EXPECT_EQ(CheatOptions::Current().Find(option.member), &option) << "twice: " << option.member;
  }
}

TEST(CheatOptions, TheTraysSeatsGrowByConsecutivePlacesAndResetToTheDefaults) {
  const struct {
    int seats;
    size_t places;
  } cases[] = {{7, 13}, {8, 13}, {10, 15}, {12, 17}};
  // In these rows the table has five places more than the seats but not fewer than the default
  // thirteen: 8 seats give 13, 10 give 15. Places run up by one from -3, so thirteen end at 9.
  CheatOptions& cheats = CheatOptions::Current();
  for (const auto& [seats, places] : cases) {
    cheats.bannerCount = seats;
    cheats.SetBannerCount();
    EXPECT_EQ(M3Const::M3_BANNER_CACHE_ITEM_COUNT, seats);
    ASSERT_EQ(M3Const::M3_COLLECTION_BANNER_SEAT_X.size(), places) << seats;
    for (size_t k = 0; k < places; ++k) EXPECT_EQ(M3Const::M3_COLLECTION_BANNER_SEAT_X[k], static_cast<float>(k) - 3);
    // The seats are process-wide, so each round ends by putting the defaults back.
    cheats.ResetBanner();
    EXPECT_EQ(M3Const::M3_BANNER_CACHE_ITEM_COUNT, 7);
    EXPECT_EQ(M3Const::M3_COLLECTION_BANNER_SEAT_X.size(), 13u);
  }
}

class Cheats : public TesterJourney {};

TEST_F(Cheats, WinTheLevelInPlayOnce) {
  game.EnterLobby();
  EnterLevel(game, 1);
  panel.Open(CheatOptions::Level);
  panel.Press("LevelWin");
  // The press shuts the panel, which is why it is opened again for the second try.
  EXPECT_FALSE(DebugPanel::Instance()->Shown());
  game.WaitFor("UIGameVictory/ContinueButton");
  // A level that is over is not won a second time.
  panel.Open(CheatOptions::Level);
  panel.Press("LevelWin");
  game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  // Two presses of the cheat leave one passed level.
  EXPECT_EQ(LevelScreens::PassedLevelCount(), 1);
}

TEST_F(Cheats, JumpToALevelAndChangeTheTraysSeatsAndTheLevelGroup) {
  game.EnterLobby();
  panel.Open(CheatOptions::Level);
  panel.Enter("LevelIdx", "30");
  panel.Press("JumpLevel");
  EXPECT_EQ(LevelGroupSystem::Instance().GetCurLevelCountIdx(), 30);

  panel.Open(CheatOptions::Level);
  panel.Enter("BannerCount", "10");
  panel.Press("SetBannerCount");
  EXPECT_EQ(M3Const::M3_BANNER_CACHE_ITEM_COUNT, 10);
  panel.Press("ResetBanner");
  EXPECT_EQ(M3Const::M3_BANNER_CACHE_ITEM_COUNT, 7);

  panel.Open(CheatOptions::LevelABTest);
  // Kept for the last check: panel and manager would agree even if the press had changed nothing.
  const std::string before = panel.Shown("LevelABTestGroup");
  panel.Press("SetLevelGroupC");
  EXPECT_EQ(panel.Shown("LevelABTestGroup"), ABTestManager::Instance().LevelGroup());
  EXPECT_NE(panel.Shown("LevelABTestGroup"), before);
}

// What no count can hold leaves the count as it was, and a number past a count's reach goes as far as the count goes.
TEST_F(Cheats, ANumberTypedIntoTheWalletIsACountOrNothing) {
  game.EnterLobby();
  panel.Open(CheatOptions::categoryUI);
  panel.Enter("coin", "250");
  ASSERT_EQ(UserData::Instance().GetRes(ResourceId::Coin), 250);
  // The rows share one wallet and run in order, so a refused text expects what the row before it
  // left: "abc" still reads the 13 that 12.6 was rounded to. 3000000000 is above INT_MAX,
  // 2147483647, and stops there.
  const struct {
    std::string_view typed;
    int64_t coins;
  } cases[] = {{"nan", 250},       {"-inf", 250}, {"inf", 250}, {"3000000000", INT_MAX},
               {"1e300", INT_MAX}, {"12.6", 13},  {"abc", 13}};
  for (const auto& [typed, coins] : cases) {
    panel.Enter("coin", typed);
    EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins) << typed;
  }
}

TEST_F(Cheats, ADebugVideoPaysWithoutAnAd) {
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(12);
  panel.Open(CheatOptions::categoryOther);
  panel.Press("IsDebugAd/Toggle");
  EXPECT_TRUE(AdSubSystem::Instance().IsDebugAd);
  game.Back();
  StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
  // Energy is spent down to zero, so that anything above zero at the end has come in since.
  EnergyModel::Instance().CostEnergy(EnergyModel::Instance().EnergyNumber(), {});
  UIBuyEnergyController::Open({});
  game.Tap("UIBuyEnergy/ReplayButton", Driver::kPatience);
  game.WaitFor("CommonGetReward/Button");
  // Checked once the reward window is up, when an ad in its way would have had to come first.
  EXPECT_FALSE(game.Sees("SimulatedAd"));
  game.Tap("CommonGetReward/Button");
  game.Wait(3);
  EXPECT_GT(EnergyModel::Instance().EnergyNumber(), 0);
}

// The tester's basket window is not the game's popup: the popup that a reached basket has earned still comes.
TEST_F(Cheats, TheBasketWindowFromThePanelLeavesTheEarnedPopup) {
  game.EnterLobby();
  ActivityMushroomManager& baskets = OpenBaskets(game);
  // Reaching exactly the first basket's need raises OpenMainView, the mark of the earned popup. It
  // must still be up after the tester's window was shown.
  baskets.SetPassCount(baskets.GetBasketNeedMushroom(0));
  ASSERT_TRUE(baskets.OpenMainView);
  panel.Open(CheatOptions::Mushroom);
  panel.Press("MushroomShowMainUi");
  game.WaitFor("UIMushroomPop");
  EXPECT_TRUE(baskets.OpenMainView);
}

TEST(CheatsAcrossARestart, CoinsTypedInThePanelShowInTheBarAndOutlastIt) {
  const auto setAndQuit = [] {
    {
      Driver game({.tester = true});
      TesterPanel panel{game};
      game.EnterLobby();
      panel.Open(CheatOptions::categoryUI);
      panel.Enter("coin", "5000");
      game.Back();
      game.Wait(1);
      // Written to the error stream because ASSERT_EXIT matches its pattern against that stream of
      // the child.
      std::cerr << fmt::format("coins {} shown {} panel {}", UserData::Instance().GetRes(ResourceId::Coin),
                               game.TextOf(kCoinBar), DebugPanel::Instance()->Shown());
    }
    // Leaves without running static destructors or exit handlers, so the coins must have been
    // stored by now.
    std::_Exit(0);
  };
  ASSERT_EXIT(setAndQuit(), testing::ExitedWithCode(0), "coins 5000 shown 5,000 panel false");

  // The child's memory is gone, so the 5,000 in this game's bar can only come from storage.
  Driver game({.tester = true});
  game.EnterLobby();
  EXPECT_EQ(game.TextOf(kCoinBar), "5,000");
}

}  // namespace
}  // namespace velmora

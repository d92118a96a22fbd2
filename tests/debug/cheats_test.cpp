#include "debug/cheat_options.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iostream>

#include "debug/debug_panel.h"
#include "debug/tester_journey.h"
#include "economy/wallet/user_data.h"
#include "game/tile/board/m3_const.h"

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
      EXPECT_TRUE(option.get) << option.member;
    }
    EXPECT_EQ(CheatOptions::Current().Find(option.member), &option) << "twice: " << option.member;
  }
}

TEST(CheatOptions, TheTraysSeatsGrowByConsecutivePlacesAndResetToTheDefaults) {
  const struct {
    int seats;
    size_t places;
  } cases[] = {{7, 13}, {8, 13}, {10, 15}, {12, 17}};
  CheatOptions& cheats = CheatOptions::Current();
  for (const auto& [seats, places] : cases) {
    cheats.bannerCount = seats;
    cheats.SetBannerCount();
    EXPECT_EQ(M3Const::M3_BANNER_CACHE_ITEM_COUNT, seats);
    ASSERT_EQ(M3Const::M3_COLLECTION_BANNER_SEAT_X.size(), places) << seats;
    for (size_t k = 0; k < places; ++k) EXPECT_EQ(M3Const::M3_COLLECTION_BANNER_SEAT_X[k], static_cast<float>(k) - 3);
    cheats.ResetBanner();
    EXPECT_EQ(M3Const::M3_BANNER_CACHE_ITEM_COUNT, 7);
    EXPECT_EQ(M3Const::M3_COLLECTION_BANNER_SEAT_X.size(), 13u);
  }
}

class Cheats : public TesterJourney {};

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
      std::cerr << fmt::format("coins {} shown {} panel {}", UserData::Instance().GetRes(ResourceId::Coin),
                               game.TextOf(kCoinBar), DebugPanel::Instance()->Shown());
    }
    std::_Exit(0);
  };
  ASSERT_EXIT(setAndQuit(), testing::ExitedWithCode(0), "coins 5000 shown 5000 panel false");

  Driver game({.tester = true});
  game.EnterLobby();
  EXPECT_EQ(game.TextOf(kCoinBar), "5000");
}

}  // namespace
}  // namespace velmora

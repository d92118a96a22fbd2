/*
 * Checks that the coin bars of both homes write the coins with the thousands mark of the locale
 * and that the letters fit. Each case starts a driver in one locale, puts the same amount into
 * both coin resources, then taps from one home to the other and measures the bar there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "engine/scene/rect_transform.h"
#include "support/letters_shown.h"

namespace velmora {
namespace {

// Six digits take exactly one thousands mark; the strings in the instantiation below spell this
// number, so they change together.
constexpr int kCoins = 187084;

// The language, and how it writes the coins.
class CoinBarsInALanguage : public testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  // The coins stand whole between the coin and the "+", and inside their box.
  void ExpectTheCoinsShownWhole(const std::string& bar, std::string_view shown) {
    const Ref<Node> text = game.Find(bar + "/Text"), coin = game.Find(bar + "/Coin"),
                    add = game.Find(bar + "/ButtonAdd/Image");
    // ASSERT leaves this helper alone: the test goes on to its next bar.
    ASSERT_TRUE(text && coin && add) << bar;
    EXPECT_EQ(text->Get<Text>()->GetText(), shown) << bar;
    const Rect letters = LettersOf(*text), box = NodeSearch::ScreenArea(*text);
    EXPECT_GE(letters.x, NodeSearch::ScreenArea(*coin).XMax()) << bar;
    EXPECT_LE(letters.XMax(), NodeSearch::ScreenArea(*add).x) << bar;
    EXPECT_GE(letters.x, box.x) << bar;
    EXPECT_LE(letters.XMax(), box.XMax()) << bar;
  }

  Driver game{{.server = false, .locale = GetParam().first}};
};

TEST_P(CoinBarsInALanguage, GroupTheThousandsOfEachHomesCoinsAsTheLanguageDoes) {
  game.EnterLobby();
  game.Wait(1.5);
  // The most that the wallet holds, with its three marks, still stands whole.
  for (const int coins : {kCoins, std::numeric_limits<int>::max()}) {
    UserData::Instance().SetRes(ResourceId::Coin, coins, {});
    UserData::Instance().SetRes(ResourceId::SMCoin, coins, {});
    // The literal pins the mark itself, while 2147483647 is compared with FormatValue and so
    // mainly tests the fit.
    const std::string shown = coins == kCoins ? GetParam().second : FormatValue(coins, "N0");
    game.Tap("Middle/SM");
    game.Wait(1.5);
    ExpectTheCoinsShownWhole("SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0", shown);
    game.Tap("Middle/Tile");
    game.Wait(1.5);
    ExpectTheCoinsShownWhole("MainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0", shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CoinBarsInALanguage,
                         testing::Values(std::pair{"en", "187,084"}, std::pair{"de", "187.084"},
                                         std::pair{"fr", "187\u202f084"}, std::pair{"ru", "187\u00a0084"}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace velmora

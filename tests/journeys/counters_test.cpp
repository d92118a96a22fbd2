#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr auto kTileBars = "MainGroup/TopGroup/ResourcesGroup/";
constexpr auto kScrewBars = "SMMainGroup/TopGroup/ResourcesGroup/";

int Held(ResourceId id) { return UserData::Instance().GetRes(id); }

void EnterScrewHome(Driver& game) {
  game.EnterLobby();
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Wait(1.5);
}

void Pay(Driver& game) { game.WaitFor(kPay)->Require<Button>()->Click(); }

void Claim(Driver& game) {
  const auto rewards = [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward); };
  game.WaitUntil("the rewards", [&] { return rewards() != nullptr; });
  game.Tap(rewards()->Child("Button"));
  game.WaitUntil("the claim", [&] { return !rewards(); });
}

// Buys the screw shop's row that shows this price first, from the screw home, and goes back to the home.
void BuyInScrewShop(Driver& game, std::string_view price) {
  game.Tap(std::string(kScrewBars) + "CurrencyBarGroup0/ButtonAdd");
  game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose");
  game.Wait(1);
  game.Tap("=" + std::string(price));
  Pay(game);
  Claim(game);
  game.Wait(1);
}

// Two of a 3D prop, given by the 3D game's plain reward window and claimed there.
void ClaimTwoInTheTMRewardWindow(Driver& game, int item) {
  auto reward = std::make_shared<RcGetRewardPars>();
  reward->itemDatas = {{item, 2}};
  RcGetReward::Open(reward);
  game.Tap("TMatchCommonReward/Root/ContinueButton", Driver::kPatience);
  game.WaitForGone("TMatchCommonReward");
}

// From the 3D lobby, the window that prepares its next level.
void OpenTMPrepareWindow(Driver& game) {
  game.Tap("UIMain/Root/LevelButton", Driver::kPatience);
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton");
  game.Wait(1);
}

// The count on a 3D prop's cell of a window's row of props, against what the wallet holds.
void ExpectTMPropCellCounts(Driver& game, std::string_view row, int cell, int item) {
  EXPECT_EQ(game.TextOf(fmt::format("{}/InsideGroup/PropsGruop/PropItem{}/NumberTag/NbText", row, cell)),
            std::to_string(ItemModel::Instance().GetNum(item)));
}

// Scrolls the list until the node stands on the screen, and taps it.
void TapInTheList(Driver& game, const Ref<Node>& node) {
  constexpr float kHighestTap = 300, kLowestTap = 1100;
  for (int drag = 0; drag < 8 && game.PixelOf(node).y > kLowestTap; ++drag) game.Drag({384, 1000}, {384, 500});
  for (int drag = 0; drag < 8 && game.PixelOf(node).y < kHighestTap; ++drag) game.Drag({384, 500}, {384, 1000});
  game.Wait(0.5);
  game.Tap(node);
}

void CloseScrewShop(Driver& game) {
  game.Tap("UIShopMain/Root/TopGroup/ButtonClose");
  game.WaitForGone("UIShopMain");
}

std::string Coins(ResourceId id) { return std::to_string(Held(id)); }

// The number that a 3D bar shows, without its separators.
int Shown3D(const Driver& game, std::string_view bar) {
  std::string shown = game.TextOf(fmt::format("UIItemTop/Root/Top/LayoutLeft/{}/ItemBar/BgImage/textCount", bar));
  shown = shown.substr(0, shown.find('/'));
  std::erase_if(shown, [](char c) { return c < '0' || c > '9'; });
  return shown.empty() ? -1 : std::stoi(shown);
}

// What a bar reads while unlimited lives run: the minutes and seconds left, and no count.
bool ShowsUnlimited(const Driver& game, const std::string& bar) {
  return std::regex_match(game.TextOf(bar + "CurrencyBarGroup1/Text"), std::regex(R"(\d\d:\d\d)")) &&
         !game.Sees(bar + "CurrencyBarGroup1/PowerText");
}

// A counter grows one way, and then each place that shows it shows what the wallet holds, without a restart.
struct Growth {
  std::string_view name;
  std::function<void(Driver&)> grow;
  std::function<void(Driver&)> check;
};

void PrintTo(const Growth& growth, std::ostream* out) { *out << growth.name; }

const Growth kGrowths[] = {
    {"ScrewCoinsBoughtInTheScrewShop",
     [](Driver& game) {
       EnterScrewHome(game);
       BuyInScrewShop(game, "$1.99");
       CloseScrewShop(game);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
     }},
    {"ScrewCoinsAndUnlimitedLivesOfAScrewBundle",
     [](Driver& game) {
       EnterScrewHome(game);
       BuyInScrewShop(game, "$4.99");
       CloseScrewShop(game);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
       EXPECT_TRUE(ShowsUnlimited(game, kScrewBars)) << game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup1/Text");
     }},
    {"ScrewCoinsOfTheDearestScrewPack",
     [](Driver& game) {
       EnterScrewHome(game);
       game.Tap(std::string(kScrewBars) + "CurrencyBarGroup0/ButtonAdd");
       TapInTheList(game, game.WaitFor("=More offers"));
       TapInTheList(game, game.WaitFor("=9000"));
       Pay(game);
       Claim(game);
       game.Wait(1);
       CloseScrewShop(game);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
     }},
    {"ScrewCoinsOfTheScrewWelcomePack",
     [](Driver& game) {
       EnterScrewHome(game);
       UIManager::Instance().OpenWindow(SMUINameConst::UISMFirstPayPack);
       game.Tap(game.WaitFor("SMFirstPayPack/PayButton"));
       Pay(game);
       Claim(game);
       game.WaitForGone("SMFirstPayPack");
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
     }},
    {"ScrewCoinsOfAClaimedReward",
     [](Driver& game) {
       EnterScrewHome(game);
       CommonGetRewardController::ShowAndUpdateUserData({ResData(ResourceId::SMCoin, 120)}, {});
       Claim(game);
       game.Wait(4);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
     }},
    {"TileCoinsAndKeysOfAClaimedMail",
     [](Driver& game) {
       game.EnterLobby();
       CommonGetRewardController::ShowAndUpdateUserData({ResData(ResourceId::Coin, 250), ResData(ResourceId::Key, 3)},
                                                        {ItemChangeReason::MailSystem});
       Claim(game);
       game.Wait(8);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::Coin));
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup2/Text"), Coins(ResourceId::Key));
     }},
    {"TileCoinsBoughtInTheShop",
     [](Driver& game) {
       game.EnterLobby();
       OpenShop(game);
       TapBuyFirstCoins(game);
       Pay(game);
       Claim(game);
       game.Wait(4);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::Coin));
     }},
    {"TileUnlimitedLivesOfTheWelcomeBundle",
     [](Driver& game) {
       game.EnterLobby();
       OpenShop(game);
       game.Tap(game.WaitFor("=Welcome Bundle")->Parent()->Child("ButtonBuy"));
       Pay(game);
       Claim(game);
       game.Wait(15);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::Coin));
       EXPECT_TRUE(ShowsUnlimited(game, kTileBars)) << game.TextOf(std::string(kTileBars) + "CurrencyBarGroup1/Text");
     }},
    {"TMCashBoughtInThe3DStore",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 5);
       const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
       game.Tap("UIItemTop/Left2/btnAdd", 5);
       game.Tap("UIShopMain/UIShopPropItem1/BuyButton", Driver::kPatience);
       Pay(game);
       game.WaitUntil("the pack's cash", [&] { return ItemModel::Instance().GetNum(RcModel::kTMCash) > cash; });
       game.Wait(4);
       game.Tap("UIShopMain/CloseButton", Driver::kPatience);
       game.WaitForGone("UIShopMain");
       game.Wait(1);
     },
     [](Driver& game) { EXPECT_EQ(Shown3D(game, "Left2"), ItemModel::Instance().GetNum(RcModel::kTMCash)); }},
    {"TMCashAndTicketsOfAClaimedReward",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 5);
       const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
       auto reward = std::make_shared<RcGetRewardPars>();
       reward->itemDatas = {{RcModel::kTMTicket, 2}, {RcModel::kTMCash, 150}};
       RcGetReward::Open(reward);
       game.Tap("TMatchCommonReward/Root/ContinueButton", Driver::kPatience);
       game.WaitForGone("TMatchCommonReward");
       EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kTMCash), cash + 150);
       game.Wait(4);
     },
     [](Driver& game) {
       EXPECT_EQ(Shown3D(game, "Left1"), ItemModel::Instance().GetNum(RcModel::kTMTicket));
       EXPECT_EQ(Shown3D(game, "Left2"), ItemModel::Instance().GetNum(RcModel::kTMCash));
     }},
    {"ScrewHammersOfAClaimedRewardInALevel",
     [](Driver& game) {
       constexpr int kLevel = 40;
       game.EnterLobby();
       LevelGroupSystem::Instance().DebugJumpLevel(12);
       StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(kLevel - 1);
       game.Wait(1.5);
       game.Tap("Middle/SM");
       game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });
       game.Tap("SMMainGroup/BottomGroup/PlayButton");
       game.WaitUntil("the level", [] { return PlayingScrewLevel() == kLevel; });
       PastScrewNotices(game);
       const int hammers = Held(ResourceId::Hammer);
       CommonGetRewardController::ShowAndUpdateUserData({ResData(ResourceId::Hammer, 2)}, {});
       Claim(game);
       EXPECT_EQ(Held(ResourceId::Hammer), hammers + 2);
       game.Wait(2);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_Broken/Count/Text"),
                 Coins(ResourceId::Hammer));
     }},
    {"TileLivesOfAVideo",
     [](Driver& game) {
       game.EnterLobby();
       LevelGroupSystem::Instance().DebugJumpLevel(12);
       DriveAds::WaitForVideo(game);
       // The lives window offers a video once the day's cheap refill has been bought.
       StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
       EnergyModel::Instance().CostEnergy(EnergyModel::Instance().EnergyNumber(), {});
       UIBuyEnergyController::Open({});
       game.Tap(game.WaitFor("UIBuyEnergy/ReplayButton"));
       DriveAds::WatchToTheEnd(game);
       Claim(game);
       EXPECT_GT(EnergyModel::Instance().EnergyNumber(), 0);
       game.WaitForGone("UIBuyEnergy");
       game.Wait(4);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup1/PowerText"),
                 std::to_string(EnergyModel::Instance().EnergyNumber()));
     }},
    {"TMLightningsOfAClaimedReward",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 12);
       const int held = ItemModel::Instance().GetNum(RcModel::kLighting);
       ClaimTwoInTheTMRewardWindow(game, RcModel::kLighting);
       EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kLighting), held + 2);
       game.Wait(2);
       OpenTMPrepareWindow(game);
     },
     [](Driver& game) { ExpectTMPropCellCounts(game, "UILevelPreparation/Root/Root1", 1, RcModel::kLighting); }},
    // The prepare window stays open under the purchase and the claim: its cells count what arrived.
    {"TMLightningsBoughtFromTheirCellOverThePrepareWindow",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 12);
       ItemModel& items = ItemModel::Instance();
       items.Cost(RcModel::kLighting, items.GetNum(RcModel::kLighting));
       items.PayAndGet(RcModel::kTMCash, 5000);
       OpenTMPrepareWindow(game);
       // The golden hatter is explained over the window the first time.
       if (game.Sees("UILevelPuffHelp")) {
         game.Back();
         game.WaitForGone("UILevelPuffHelp");
       }
       game.Tap("UILevelPreparation/Root/Root1/InsideGroup/PropsGruop/PropItem1");
       game.Tap("UIBuyProps/Root/ButtonGroup/BtnBuy", Driver::kPatience);
       game.WaitForGone("UIBuyProps");
       ASSERT_GT(items.GetNum(RcModel::kLighting), 0);
       game.Wait(1);
     },
     [](Driver& game) {
       ExpectTMPropCellCounts(game, "UILevelPreparation/Root/Root1", 1, RcModel::kLighting);
       EXPECT_FALSE(game.Sees("UILevelPreparation/Root/Root1/InsideGroup/PropsGruop/PropItem1/BuyTag"));
     }},
    {"TMClocksOfARewardClaimedOverThePrepareWindow",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 12);
       OpenTMPrepareWindow(game);
       ClaimTwoInTheTMRewardWindow(game, RcModel::kClock);
       game.Wait(1);
     },
     [](Driver& game) { ExpectTMPropCellCounts(game, "UILevelPreparation/Root/Root1", 2, RcModel::kClock); }},
    {"TMClocksOfARewardClaimedOverTheLostLevel",
     [](Driver& game) {
       game.EnterLobby();
       TMatchPlayer::MarkGiftOffersShown();
       TMatchLobby::Enter(game, 12);
       TMatchLobby::StartALevel(game);
       game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
       TMatchPlayer::LoseLevel(game);
       game.Tap("UISettlementInsufficientSpace/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton", 5);
       game.Tap("UISettlementInterrupt/Root/QuitButton", 5);
       game.WaitFor("UISettlementFail/Root/PlayButton", 5);
       game.Wait(1);
       ClaimTwoInTheTMRewardWindow(game, RcModel::kClock);
       game.Wait(1);
     },
     [](Driver& game) { ExpectTMPropCellCounts(game, "UISettlementFail/Root", 2, RcModel::kClock); }},
};

class Counters : public EngineTest, public testing::WithParamInterface<Growth> {};

TEST_P(Counters, ShowWhatTheWalletHoldsAfterTheyGrow) {
  Driver game;
  GetParam().grow(game);
  GetParam().check(game);
}

INSTANTIATE_TEST_SUITE_P(Growing, Counters, testing::ValuesIn(kGrowths),
                         [](const testing::TestParamInfo<Growth>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

/*
 * Drives the running game through ways in which coins, keys, lives, boosters or 3D props change,
 * then compares the text on screen with what the wallet holds. The table kGrowths pairs a step
 * that changes a counter with a check that reads it, and the one parameterized test runs both on
 * the same Driver. The helpers above the table walk to a place, buy, claim or lose a level, and
 * the rows are built from them. The checks read a label once and do not retry, so a row has to let
 * its windows close and its bars settle before it returns.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>

#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/data/format.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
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
// Both prefixes end in a slash so that a child's name can follow directly. They are plain
// character pointers, so callers wrap them in std::string before adding a literal; two pointers
// cannot be added.
constexpr auto kTileBars = "MainGroup/TopGroup/ResourcesGroup/";
constexpr auto kScrewBars = "SMMainGroup/TopGroup/ResourcesGroup/";

// Reads the wallet anew on each call, so a count kept in a local before a purchase can be compared
// with a later call.
int Held(ResourceId id) { return UserData::Instance().GetRes(id); }
// Serves any ResourceId, not coins alone: the key and booster checks pass through it too. Because
// the expected text is formatted from the wallet at the time of the check, the checks need no
// fixed amounts.
std::string Coins(ResourceId id) { return FormatValue(Held(id), "N0"); }

void EnterScrewHome(Driver& game) {
  game.EnterLobby();
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Wait(1.5);
}

// Needs a purchase already begun, since it waits for the payment button to appear. It clicks the
// Button component itself instead of tapping a place on the screen.
void Pay(Driver& game) { game.WaitFor(kPay)->Require<Button>()->Click(); }

// Waits twice: for the reward window to open, as it may come some time after the payment, and for
// it to be gone after the tap, so that the caller's next tap meets what lies beneath. The lambda
// looks the window up again at each poll, because a pointer kept from the first look could not
// tell that it had closed.
void Claim(Driver& game) {
  const auto rewards = [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward); };
  game.WaitUntil("the rewards", [&] { return rewards() != nullptr; });
  game.Tap(rewards()->Child("Button"));
  game.WaitUntil("the claim", [&] { return !rewards(); });
}

// Takes a Driver& and returns nothing, so that a table row can name it directly as its check, as
// the screw twin below does.
void ExpectTheTileHomesCoins(Driver& game) {
  EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::Coin));
}

void ExpectTheScrewHomesCoins(Driver& game) {
  EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
}

// From the tile home, the first coins of its shop, bought and claimed.
void BuyTheFirstCoins(Driver& game) {
  // The order is fixed: Pay needs the purchase that the tap on the first coins begins, and Claim
  // needs the reward that the payment brings. The shop is not closed here; the restore row closes
  // it itself.
  OpenShop(game);
  TapBuyFirstCoins(game);
  Pay(game);
  Claim(game);
}

// Buys the screw shop's row that shows this price first, from the screw home, and goes back to the home.
void BuyInScrewShop(Driver& game, std::string_view price) {
  // The row is found by its shown text, as in "=$1.99", so the price must match the label exactly.
  // The shop is still open when the last step ends: the rows that call this follow it with
  // CloseScrewShop before they read the home's bar.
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
  // The amount is fixed at two, and the lightning row that checks the wallet relies on it by
  // expecting held + 2.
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

// From the 3D lobby at that level, into its next level, lost with a full bar.
void LoseTMLevel(Driver& game, int level, int cash = 0) {
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  TMatchLobby::Enter(game, level);
  // Cash is added to what the wallet has, not set to a total, and before the level starts, so that
  // it is there when the lost level offers a paid revive. The default of 0 leaves the wallet
  // alone.
  if (cash > 0) ItemModel::Instance().PayAndGet(RcModel::kTMCash, cash);
  TMatchLobby::StartALevel(game);
  // The level has to be in play before it can be lost; starting it only sets the change of scene
  // going.
  game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
  TMatchPlayer::LoseLevel(game);
}

// The count on a 3D prop's cell of a window's row of props, against what the wallet holds.
void ExpectTMPropCellCounts(Driver& game, std::string_view row, int cell, int item) {
  // Row and cell make the path: "UISettlementFail/Root" with cell 2 reads
  // "UISettlementFail/Root/InsideGroup/PropsGruop/PropItem2/NumberTag/NbText". The spelling
  // PropsGruop is the node's own name and must stay. The count is compared as bare digits, without
  // the formatting that Coins applies.
  EXPECT_EQ(game.TextOf(fmt::format("{}/InsideGroup/PropsGruop/PropItem{}/NumberTag/NbText", row, cell)),
            std::to_string(ItemModel::Instance().GetNum(item)));
}

// Scrolls the list until the node stands on the screen, and taps it.
void TapInTheList(Driver& game, const Ref<Node>& node) {
  // The band between the limits is 800 high and a drag covers 500, so a list that follows the
  // finger cannot jump across it. A node at 1900 goes to 1400, then to 900, and the first loop
  // stops; the second loop then has nothing to do. One at 100 is brought to 600 by the second
  // loop. Eight drags bound each loop, so a node that never arrives does not hang the test.
  constexpr float kHighestTap = 300, kLowestTap = 1100;
  for (int drag = 0; drag < 8 && game.PixelOf(node).y > kLowestTap; ++drag) game.Drag({384, 1000}, {384, 500});
  for (int drag = 0; drag < 8 && game.PixelOf(node).y < kHighestTap; ++drag) game.Drag({384, 500}, {384, 1000});
  // Lets the list come to rest, so that the node is not still moving when its place is tapped.
  game.Wait(0.5);
  game.Tap(node);
}

void CloseScrewShop(Driver& game) {
  game.Tap("UIShopMain/Root/TopGroup/ButtonClose");
  game.WaitForGone("UIShopMain");
}

// Into screw level 40 from the screw home, past the level from which its failure window offers the revive gift, with
// one of each of these boosters.
void EnterScrewLevel40(Driver& game, const std::vector<ResourceId>& oneOfEach = {}) {
  constexpr int kLevel = 40;
  game.EnterLobby();
  // Sets the count to exactly one whatever was held before, and does so before the level opens, so
  // that the level starts with these boosters.
  for (const ResourceId booster : oneOfEach) UserData::Instance().SetRes(booster, 1, {});
  LevelGroupSystem::Instance().DebugJumpLevel(12);
  // The stored level is the last one passed: with 39 stored, the play button opens 40, which the
  // wait below confirms.
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(kLevel - 1);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  // Waits until the button can really be tapped, not just until it exists, since something may
  // still cover it.
  game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });
  game.Tap("SMMainGroup/BottomGroup/PlayButton");
  game.WaitUntil("the level", [] { return PlayingScrewLevel() == kLevel; });
  PastScrewNotices(game);
}

// The same, and lost there with so many coins.
void LoseScrewLevel40(Driver& game, int coins, const std::vector<ResourceId>& oneOfEach = {}) {
  EnterScrewLevel40(game, oneOfEach);
  // Set inside the level, after anything that entering it may have changed, so the amount is exact
  // when the failure window opens. Rows that pass 500 can therefore take any count above 500 as
  // proof of a payment.
  UserData::Instance().SetRes(ResourceId::SMCoin, coins, {});
  // ASSERT_TRUE can only stand in a function that returns void, which is why this helper reports
  // no result to its caller.
  ASSERT_TRUE(LoseScrewLevel(game));
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  game.Wait(1);
}

// The count at the head of the screw failure window's strip of currencies: its coins.
std::string ScrewFailureStripCount(const Driver& game) {
  return game.TextOf("UIGameFail/Root/UIItem_ResourceGroup/UILayout_Resource/UIItem_Resource/UITxt_Count");
}

// Each booster button of a level's bar shows what the wallet holds of its booster.
struct BoosterButton {
  // A view, not a copy: it points at string literals here, which outlive the list that is passed
  // in.
  std::string_view path;
  ResourceId booster;
};

void ExpectBoosterCounts(const Driver& game, std::initializer_list<BoosterButton> buttons) {
  // The path is added to the failure message, because the counts alone would not tell which button
  // was wrong.
  for (const BoosterButton& button : buttons) EXPECT_EQ(game.TextOf(button.path), Coins(button.booster)) << button.path;
}

void ExpectScrewBoosterCounts(const Driver& game) {
  ExpectBoosterCounts(game, {{"ItemBar/UIBtn_AddEmptyHole/Count/Text", ResourceId::AddEmptyHole},
                             {"ItemBar/UIBtn_Broken/Count/Text", ResourceId::Hammer},
                             {"ItemBar/UIBtn_AddCanPlaceScrewBox/Count/Text", ResourceId::AddCanPlaceScrewBox}});
}

void ExpectTileBoosterCounts(const Driver& game) {
  ExpectBoosterCounts(game, {{"PropsBackButton/CountTxt", ResourceId::Back},
                             {"PropsMatchButton/CountTxt", ResourceId::SuperBack},
                             {"PropsRereshButton/CountTxt", ResourceId::Shuffle},
                             {"PropsAddSeatButton/CountTxt", ResourceId::AddSeat}});
}

// A tile level lost, with its revive window open.
void LoseTileLevel(Driver& game, const std::vector<ResourceId>& oneOfEach = {}) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  // Given before the level is entered, so that its booster bar opens with these counts and the
  // bundle adds to them later.
  for (const ResourceId prop : oneOfEach) UserData::Instance().SetRes(prop, 1, {});
  EnterLevel(game, 12);
  LoseLevel(game);
  game.WaitFor("UIRevive/ButtonPay");
  game.Wait(1);
}

// The number that a 3D bar shows, without its separators.
int Shown3D(const Driver& game, std::string_view bar) {
  std::string shown = game.TextOf(fmt::format("UIItemTop/Root/Top/LayoutLeft/{}/ItemBar/BgImage/textCount", bar));
  // Keeps only the part before a slash: "3/5" becomes "3", while "1,250" has no slash, find
  // returns npos and the whole text stays.
  shown = shown.substr(0, shown.find('/'));
  // Drops whatever is not a digit, so "1,250" becomes "1250" and is read as 1250.
  std::erase_if(shown, [](char c) { return c < '0' || c > '9'; });
  // A label without digits gives -1 instead of 0, so an empty bar cannot pass for a wallet that
  // holds nothing. It also keeps std::stoi from throwing on an empty string.
  return shown.empty() ? -1 : std::stoi(shown);
}

// What a bar reads while unlimited lives run: the minutes and seconds left, and no count.
bool ShowsUnlimited(const Driver& game, const std::string& bar) {
  // regex_match has to fit the whole text: "29:59" passes, while "5", "9:59" and "1:29:59" do not.
  // The second half is needed as well, since a bar could show the time and still leave its old
  // count standing.
  return std::regex_match(game.TextOf(bar + "CurrencyBarGroup1/Text"), std::regex(R"(\d\d:\d\d)")) &&
         !game.Sees(bar + "CurrencyBarGroup1/PowerText");
}

// A counter grows one way, and then each place that shows it shows what the wallet holds, without a restart.
struct Growth {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores, as GoogleTest demands.
  std::string_view name;
  // Returns void, so that a row may use ASSERT macros in it and stop at a step that failed.
  std::function<void(Driver&)> grow;
  std::function<void(Driver&)> check;
};

// GoogleTest finds this by its name and argument type when it prints a parameter, so it must stay
// in the namespace of Growth. Without it, a failure would show the raw bytes of the struct.
void PrintTo(const Growth& growth, std::ostream* out) { *out << growth.name; }

// One row is one test, and a new row needs nothing else to be run. Rows do not lean on one
// another: each enters the lobby itself, directly or through a helper, and leaves on screen the
// bar or cell that its check reads.
const Growth kGrowths[] = {
    {"ScrewCoinsBoughtInTheScrewShop",
     [](Driver& game) {
       EnterScrewHome(game);
       BuyInScrewShop(game, "$1.99");
       CloseScrewShop(game);
     },
     ExpectTheScrewHomesCoins},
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
    // The reward window shows the goods that the bars have counted: the lives' label moves with the coins.
    {"ScrewCoinsAndUnlimitedLivesOfAScrewBundleUnderItsRewardWindow",
     [](Driver& game) {
       EnterScrewHome(game);
       game.Tap(std::string(kScrewBars) + "CurrencyBarGroup0/ButtonAdd");
       game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose");
       game.Wait(1);
       game.Tap("=$4.99");
       Pay(game);
       // Does half of what Claim does: it waits for the reward window but leaves it open, because
       // the check is about the bars beneath it.
       game.WaitUntil("the rewards",
                      [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward) != nullptr; });
       game.Wait(2);
     },
     [](Driver& game) {
       // Without this, a window that had closed early would turn the row into a repeat of the one
       // before it, and the case it stands for would go untested.
       ASSERT_TRUE(UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward));
       EXPECT_EQ(game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::SMCoin));
       EXPECT_TRUE(ShowsUnlimited(game, kScrewBars)) << game.TextOf(std::string(kScrewBars) + "CurrencyBarGroup1/Text");
     }},
    {"ScrewCoinsOfTheDearestScrewPack",
     [](Driver& game) {
       EnterScrewHome(game);
       game.Tap(std::string(kScrewBars) + "CurrencyBarGroup0/ButtonAdd");
       TapInTheList(game, game.WaitFor("=More offers"));
       // Looked up only after the tap on "More offers", and brought into reach again, since the
       // list may have changed its length and place.
       TapInTheList(game, game.WaitFor("=9,000"));
       Pay(game);
       Claim(game);
       game.Wait(1);
       CloseScrewShop(game);
     },
     ExpectTheScrewHomesCoins},
    {"ScrewCoinsOfTheScrewWelcomePack",
     [](Driver& game) {
       EnterScrewHome(game);
       // Opened directly, so the row does not depend on when the home would offer the pack.
       UIManager::Instance().OpenWindow(SMUINameConst::UISMFirstPayPack);
       game.Tap(game.WaitFor("SMFirstPayPack/PayButton"));
       Pay(game);
       Claim(game);
       game.WaitForGone("SMFirstPayPack");
     },
     ExpectTheScrewHomesCoins},
    {"ScrewCoinsOfAClaimedReward",
     [](Driver& game) {
       EnterScrewHome(game);
       CommonGetRewardController::ShowAndUpdateUserData({ResData(ResourceId::SMCoin, 120)}, {});
       Claim(game);
       // Gives the bar time to reach its final count; read sooner, the label could still show a
       // number on the way there.
       game.Wait(4);
     },
     ExpectTheScrewHomesCoins},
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
       BuyTheFirstCoins(game);
       game.Wait(4);
     },
     ExpectTheTileHomesCoins},
    {"TileUnlimitedLivesOfTheWelcomeBundle",
     [](Driver& game) {
       game.EnterLobby();
       OpenShop(game);
       // The bundle is found by its title, and the button beside it through their common parent,
       // so the row's place in the list does not matter.
       game.Tap(game.WaitFor("=Welcome Bundle")->Parent()->Child("ButtonBuy"));
       Pay(game);
       Claim(game);
       game.Wait(15);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::Coin));
       EXPECT_TRUE(ShowsUnlimited(game, kTileBars)) << game.TextOf(std::string(kTileBars) + "CurrencyBarGroup1/Text");
     }},
    {"ScrewCoinsOfAVideoInTheFailureWindow",
     [](Driver& game) {
       LoseScrewLevel40(game, 500);
       DriveAds::WaitForVideo(game);
       game.Tap("UIGameFail/Root/Buttons/UIBtn_Watch");
       DriveAds::WatchToTheEnd(game);
       Claim(game);
       // Proves that the video paid. Without it, a reward of nothing would leave strip and wallet
       // equal at 500 and the check would pass.
       ASSERT_GT(Held(ResourceId::SMCoin), 500);
       game.Wait(2);
     },
     [](Driver& game) { EXPECT_EQ(ScrewFailureStripCount(game), Coins(ResourceId::SMCoin)); }},
    {"ScrewCoinsOfTheReviveGiftInTheFailureWindow",
     [](Driver& game) {
       LoseScrewLevel40(game, 500);
       game.Tap(game.WaitFor("UIGameFail/Root/GiftPar/Viewport/Content/ReviveGift/UIBtn_Buy"));
       Pay(game);
       Claim(game);
       // The free play button is the sign that the failure window has taken in the purchase, so
       // the strip is read after that change.
       game.WaitFor("UIGameFail/Root/Buttons/UIBtn_FreePlay");
       ASSERT_GT(Held(ResourceId::SMCoin), 500);
       game.Wait(2);
     },
     [](Driver& game) { EXPECT_EQ(ScrewFailureStripCount(game), Coins(ResourceId::SMCoin)); }},
    {"TileCoinsOfAVideoInTheReviveWindow",
     [](Driver& game) {
       LoseTileLevel(game);
       // Emptied once the window is open, so that any coins at all afterwards must come from the
       // video.
       UserData::Instance().SetRes(ResourceId::Coin, 0, {});
       game.Tap("UIRevive/ButtonWatch", Driver::kPatience);
       Claim(game);
       ASSERT_GT(Held(ResourceId::Coin), 0);
       game.Wait(2);
     },
     [](Driver& game) { EXPECT_EQ(game.TextOf("UICurrentCoins/Info/Text"), Coins(ResourceId::Coin)); }},
    {"TileCoinsOfTheBundleBoughtInTheReviveWindow",
     [](Driver& game) {
       LoseTileLevel(game);
       // Taken after the level is lost and before the purchase, so that the comparison below
       // measures the bundle alone.
       const int coins = Held(ResourceId::Coin);
       game.Tap(game.WaitFor("UIRevive/Root/UIBg/PurchaseGroup/ButtonBuy"));
       Pay(game);
       Claim(game);
       ASSERT_GT(Held(ResourceId::Coin), coins);
       game.Wait(2);
     },
     [](Driver& game) { EXPECT_EQ(game.TextOf("UICurrentCoins/Info/Text"), Coins(ResourceId::Coin)); }},
    // A free revive after the gift: the level goes on with what the gift gave on its booster bar.
    {"ScrewBoostersOfTheReviveGiftAfterTheRevive",
     [](Driver& game) {
       LoseScrewLevel40(game, 500, {ResourceId::AddEmptyHole, ResourceId::Hammer, ResourceId::AddCanPlaceScrewBox});
       const int hammers = Held(ResourceId::Hammer);
       game.Tap(game.WaitFor("UIGameFail/Root/GiftPar/Viewport/Content/ReviveGift/UIBtn_Buy"));
       Pay(game);
       Claim(game);
       game.Tap(game.WaitFor("UIGameFail/Root/Buttons/UIBtn_FreePlay"));
       game.WaitForGone("UIGameFail");
       // The level was entered with one hammer, so more than that shows that the gift added some
       // and that the bar had something new to count.
       ASSERT_GT(Held(ResourceId::Hammer), hammers);
       game.Wait(2);
     },
     [](Driver& game) { ExpectScrewBoosterCounts(game); }},
    {"TileBoostersOfTheReviveBundleAfterTheRevive",
     [](Driver& game) {
       LoseTileLevel(game, {ResourceId::Back, ResourceId::SuperBack, ResourceId::Shuffle, ResourceId::AddSeat});
       game.Tap(game.WaitFor("UIRevive/Root/UIBg/PurchaseGroup/ButtonBuy"));
       Pay(game);
       Claim(game);
       // Pays for the revive after the bundle is claimed, and so returns to the level, whose
       // booster bar is what the check reads.
       game.Tap("UIRevive/ButtonPay", Driver::kPatience);
       game.WaitForGone("UIRevive");
       game.Wait(1);
       WaitForBoard(game);
     },
     [](Driver& game) { ExpectTileBoosterCounts(game); }},
    // The bar shows over the level's next offer.
    {"TMCashSpentOnARevive",
     [](Driver& game) {
       constexpr auto kOffer = "UISettlementInsufficientSpace/Root/Root2/layout2/BGL_ReplaceDiff/Button/PlayButton";
       LoseTMLevel(game, 12, 3000);
       // Read after the loss, so that the wait below sees only the price of the revive and not a
       // change made earlier in the level.
       const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
       game.Tap(kOffer, 5);
       game.WaitUntil("the revive", [&] { return ItemModel::Instance().GetNum(RcModel::kTMCash) < cash; });
       game.WaitForGone("UISettlementInsufficientSpace");
       // Lost a second time to bring the offer back, since the cash bar is read over that window.
       TMatchPlayer::LoseLevel(game);
       game.WaitFor(kOffer, 5);
       game.Wait(2);
     },
     [](Driver& game) { EXPECT_EQ(Shown3D(game, "Left2"), ItemModel::Instance().GetNum(RcModel::kTMCash)); }},
    {"ScrewCoinsSpentOnAReviveAtTheScrewHome",
     [](Driver& game) {
       LoseScrewLevel40(game, 5000);
       game.Tap("UIGameFail/Root/Buttons/UIBtn_KeepPlay");
       // The wallet falling below the 5000 set at the loss is the sign that the revive was paid;
       // the number must match the one passed above.
       game.WaitUntil("the revive", [] { return Held(ResourceId::SMCoin) < 5000; });
       game.Wait(1);
       game.Tap(game.WaitFor("UIGame/Root/TopGroup/UIBtn_Setting"));
       game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
       // The weekly screws that the level gathered are shown once before the life it costs.
       game.WaitUntil("the way home", [&] {
         // Runs at each poll, so the extra window is dismissed whenever it turns up and is no
         // obstacle when it does not. The wait ends only when no screw level is being played.
         if (game.CanTap("UISettlementInterrupt/Root/Buttons/UIBtn_Quit"))
           game.Tap("UISettlementInterrupt/Root/Buttons/UIBtn_Quit");
         return PlayingScrewLevel() == 0;
       });
       // The home's popups may stand over its bar.
       game.WaitUntil("the screw home", [&] {
         // Asks that the bar is seen, not that it can be tapped, because a popup above it would
         // make a tap impossible while the text can still be read.
         return PlayingScrewLevel() == 0 && game.Sees(std::string(kScrewBars) + "CurrencyBarGroup0/Text");
       });
       game.Wait(3);
     },
     ExpectTheScrewHomesCoins},
    {"TileCoinsSpentOnAReviveAtTheHome",
     [](Driver& game) {
       LoseTileLevel(game);
       const int coins = Held(ResourceId::Coin);
       game.Tap("UIRevive/ButtonPay", Driver::kPatience);
       game.WaitForGone("UIRevive");
       // Makes sure that coins were really spent; a free revive would leave nothing for the bar to
       // follow.
       ASSERT_LT(Held(ResourceId::Coin), coins);
       game.Wait(1);
       // Lost again and given up, so that nothing won flies to the bar.
       LoseLevel(game);
       game.Tap("UIRevive/GroupButton/ButtonClose", Driver::kPatience);
       game.Tap("UIGameFailed/ExitButton", Driver::kPatience);
       game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
       game.Wait(4);
     },
     ExpectTheTileHomesCoins},
    // Only the removal of ads comes back: the coins bought before are not paid again, and no bar counts them twice.
    {"NothingConsumedComesBackOnARestore",
     [](Driver& game) {
       game.EnterLobby();
       BuyTheFirstCoins(game);
       TapBuyNoAds(game);
       Pay(game);
       game.WaitUntil("the ads to go", [] { return ShopRows::Record().GotNoAds(); });
       game.Tap("UIShopMain/ButtonClose");
       game.WaitForGone("UIShopMain");
       game.Wait(4);
       // Taken away again after the purchase, so that finding it set further down can only be the
       // work of the restore.
       ShopRows::Record().SetGotNoAds(false);
       // Noted after the pause, when the bought coins are in the wallet, so that any later
       // difference comes from the restore.
       const int coins = Held(ResourceId::Coin), keys = Held(ResourceId::Key), screwCoins = Held(ResourceId::SMCoin);

       // The settings keep their restore button hidden: the restore is asked of the shop itself.
       ShopModel::Instance().RestorePurchase();
       game.WaitFor("=Your purchases have been restored.");
       // Leaves time for a wrong second payment to arrive before the counts are compared.
       game.Wait(4);
       EXPECT_TRUE(ShopRows::Record().GotNoAds());
       EXPECT_EQ(Held(ResourceId::Coin), coins);
       EXPECT_EQ(Held(ResourceId::Key), keys);
       EXPECT_EQ(Held(ResourceId::SMCoin), screwCoins);
     },
     [](Driver& game) {
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup0/Text"), Coins(ResourceId::Coin));
       EXPECT_EQ(game.TextOf(std::string(kTileBars) + "CurrencyBarGroup2/Text"), Coins(ResourceId::Key));
     }},
    // The pack bought over a time-out: the bar over the window counts its cash before the free continue.
    {"TMCashOfTheRevivePackBoughtOverATimeOut",
     [](Driver& game) {
       constexpr auto kBuyPack = "UISettlementTimeout/Root/Root2/ReviveGift/UIReviveGift/Root/BuyButton";
       const auto mapping = TMatchReviveModel::Instance().GetReviveCfg();
       game.EnterLobby();
       TMatchPlayer::MarkGiftOffersShown();
       // Enters at the level from which the pack is offered, but never below 7. Without a mapping
       // the fallback 5 gives max(5, 7) = 7; an OpenLevel of 10 gives 10.
       TMatchLobby::Enter(game, std::max(mapping ? mapping->OpenLevel : 5, 7));
       TMatchLobby::StartALevel(game);
       game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
       // Cuts the time left to almost nothing, so that the level times out by itself and the offer
       // comes within the patience of the tap below.
       RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
       const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
       game.Tap(kBuyPack, 5);
       Pay(game);
       // Waits for the buy button and not for the whole window, which stays open with the free
       // continue.
       game.WaitForGone(kBuyPack, 10);
       ASSERT_GT(ItemModel::Instance().GetNum(RcModel::kTMCash), cash);
       game.Wait(4);
     },
     [](Driver& game) { EXPECT_EQ(Shown3D(game, "Left2"), ItemModel::Instance().GetNum(RcModel::kTMCash)); }},
    {"TMCashBoughtInThe3DStore",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 5);
       const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
       game.Tap("UIItemTop/Left2/btnAdd", 5);
       game.Tap("UIShopMain/UIShopPropItem1/BuyButton", Driver::kPatience);
       Pay(game);
       // No reward window is claimed in this row, so the rise of the wallet itself tells that the
       // purchase has gone through.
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
       // Two kinds in one reward, so that both bars are checked: the tickets on Left1 and the cash
       // on Left2.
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
       EnterScrewLevel40(game);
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
       // Spends exactly what is held, 5 of 5 for instance, so that lives are at zero and any count
       // above zero afterwards comes from the video.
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
       // Reads PowerText, the count that ShowsUnlimited requires to be out of sight while
       // unlimited lives run.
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
       // Opened after the claim, so the cell is filled from a wallet that already holds the two;
       // the clocks row below covers a window that was open before.
       OpenTMPrepareWindow(game);
     },
     [](Driver& game) { ExpectTMPropCellCounts(game, "UILevelPreparation/Root/Root1", 1, RcModel::kLighting); }},
    // The prepare window stays open under the purchase and the claim: its cells count what arrived.
    {"TMLightningsBoughtFromTheirCellOverThePrepareWindow",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 12);
       ItemModel& items = ItemModel::Instance();
       // Brings the lightnings to zero, so that a tap on their cell opens the window that sells
       // them. The cash added next pays for it.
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
       // The count alone is not enough: the mark that invites a purchase must also leave the cell
       // once something is held.
       EXPECT_FALSE(game.Sees("UILevelPreparation/Root/Root1/InsideGroup/PropsGruop/PropItem1/BuyTag"));
     }},
    {"TMClocksOfARewardClaimedOverThePrepareWindow",
     [](Driver& game) {
       game.EnterLobby();
       TMatchLobby::Enter(game, 12);
       OpenTMPrepareWindow(game);
       // Claimed with the prepare window already open, so its cell has to change in place instead
       // of being filled as the window opens.
       ClaimTwoInTheTMRewardWindow(game, RcModel::kClock);
       game.Wait(1);
     },
     [](Driver& game) { ExpectTMPropCellCounts(game, "UILevelPreparation/Root/Root1", 2, RcModel::kClock); }},
    {"TMClocksOfARewardClaimedOverTheLostLevel",
     [](Driver& game) {
       LoseTMLevel(game, 12);
       // Declines the revive, then confirms the quit, which leads to the window of the lost level
       // with its own row of props.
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
  // A new Driver for each row; grow and check share it, so the check sees the screen just as grow
  // left it.
  Driver game;
  GetParam().grow(game);
  GetParam().check(game);
}

// The name is copied from a view into the std::string that GoogleTest expects, and gives tests
// such as Growing/Counters.ShowWhatTheWalletHoldsAfterTheyGrow/TileLivesOfAVideo, so one row can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Growing, Counters, testing::ValuesIn(kGrowths),
                         [](const testing::TestParamInfo<Growth>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

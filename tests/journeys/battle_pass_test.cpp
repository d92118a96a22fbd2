#include <fmt/ranges.h>

#include <algorithm>
#include <csignal>

#include "app/guide/guide_sub_system.h"
#include "drive/activity_listing.h"
#include "drive/guides.h"
#include "drive/passes.h"
#include "drive/shopping.h"
#include "engine/data/format.h"
#include "engine/data/preferences.h"
#include "framework/events/game_event_names.h"
#include "game/tile/screens/base/level_screens.h"
#include "journeys/level_journey.h"
#include "journeys/pass_steps.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "storage/records/storage_common.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr auto kMain = "UIBattlePassMain";
constexpr auto kSecondMain = "UIBattleCatPassMain";

PassActivity& BattlePass() { return PassActivity::Of(kBattlePass); }
PassActivity& SecondPass() { return PassActivity::Of(kBattleCatPass); }

class PassJourney : public LevelJourney {
 protected:
  // In the lobby with both seasons open, their daily popups seen today.
  void EnterWithPasses() {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    for (const PassTraits* traits : {&kBattlePass, &kBattleCatPass}) {
      OpenPassSeason(game, *traits);
      PassActivity::Of(*traits).StorageBattlePass().SetPopupTimeStampMs(Clock::UnixMilliseconds());
    }
    game.WaitFor("BattlePassInlet");
    game.WaitFor("BattleCatPassInlet");
    // The gift packs' offers, bought already, keep out of the way of the levels.
    for (ActivityThreeGiftPackManager* packs :
         {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
      packs->StorageThreeGiftPack().SetIsBuy(true);
    }
  }

  void OpenMain(std::string_view inlet = "BattlePassInlet", std::string_view window = kMain) {
    Tap(inlet);
    game.WaitFor(std::string(window) + "/CloseButton");
    game.Wait(1);
  }

  Ref<Node> LevelCell(int level) { return PassCell(game, kMain, level); }

  void CloseMain(std::string_view window = kMain) {
    Tap(std::string(window) + "/CloseButton");
    game.WaitForGone(window);
  }

  void ClaimRewards() { ClaimShownRewards(game); }

  // From the lobby: a normal level won, and back home past the victory window.
  void WinALevel(int level = kPlainLevel) {
    PassOtherPopups();
    try {
      EnterLevel(game, level);
    } catch (const DriveError&) {
      ADD_FAILURE() << game.Dump();
      throw;
    }
    SolveLevel(game);
    Tap("UIGameVictory/ContinueButton");
    WaitForHome();
  }
};

TEST_F(PassJourney, NormalWinsMoveBothPassesAndTheirEntrancesShowIt) {
  EnterWithPasses();
  const Ref<Node> first = game.Find("BattlePassInlet");
  const Ref<Node> second = game.Find("BattleCatPassInlet");
  EXPECT_LT(first->SiblingIndex(), second->SiblingIndex()) << "the battle pass stands above the second";
  EXPECT_FALSE(game.Sees("BattlePassInlet/Info")) << "nothing to claim yet";

  WinALevel();
  PassOtherPopups();
  EXPECT_EQ(BattlePass().StorageBattlePass().PassCount(), 1);
  EXPECT_EQ(SecondPass().StorageBattlePass().PassCount(), 1);
  game.WaitFor("BattlePassInlet/IconBG");
  game.WaitForGone("BattlePassInlet/IconBG");
  EXPECT_EQ(Preferences::GetInt("TileResult_Win"), 1) << "the win played once";
  EXPECT_EQ(Preferences::GetInt("CatTileResult_Win"), 1);

  // Back home once more with no new win: no animation.
  WinALevel(kPlainLevel + 1);
  PassOtherPopups();
  EXPECT_EQ(BattlePass().StorageBattlePass().PassCount(), 2);
  game.WaitFor("BattlePassInlet/Info");
  EXPECT_EQ(game.TextOf("BattlePassInlet/Info"), "1") << "level 1's free reward";
}

// A return home that finds the entrance off the screen plays nothing, and the win waits for one that finds it on.
TEST_F(PassJourney, AWinComingHomeToAnEntranceOffTheScreenWaitsToBeShown) {
  EnterWithPasses();
  PassOtherPopups();
  const Ref<Node> inlet = game.Find("BattlePassInlet");
  ASSERT_TRUE(inlet);
  const auto comeHome = [&] {
    LevelScreens::LevelEvents().DispatchEvent(Game::M3GameEvent::M3_GAME_BACKHOMED);
    game.Wait(0.1);
  };
  Preferences::SetInt("TileResult_Win", 0);
  inlet->SetActive(false);
  comeHome();
  EXPECT_EQ(Preferences::GetInt("TileResult_Win"), 0) << "nothing was shown";

  inlet->SetActive(true);
  comeHome();
  EXPECT_TRUE(game.Sees("BattlePassInlet/IconBG"));
  game.WaitForGone("BattlePassInlet/IconBG");
  EXPECT_EQ(Preferences::GetInt("TileResult_Win"), 1);
}

TEST_F(PassJourney, EachPassPopsOnceALocalDayTheFirstBeforeTheSecond) {
  EnterWithPasses();
  for (PassActivity* pass : {&BattlePass(), &SecondPass()}) pass->StorageBattlePass().SetPopupTimeStampMs(0);
  WinALevel();
  PassOtherPopups(std::string(kMain) + "/CloseButton");
  EXPECT_FALSE(game.Sees(kSecondMain)) << "the second waits for the first";
  CloseMain();
  PassOtherPopups(std::string(kSecondMain) + "/CloseButton");
  CloseMain(kSecondMain);
  PassOtherPopups();

  WinALevel(kPlainLevel + 1);
  PassOtherPopups();
  EXPECT_FALSE(game.Sees(kMain));
  EXPECT_FALSE(game.Sees(kSecondMain));
}

TEST_F(PassJourney, ClaimsFloatTheirItemsAndLockedRewardsTellWhatOpensThem) {
  EnterWithPasses();
  SetPassWins(game, kBattlePass, 16);
  OpenMain();
  // The list leads to the level in progress, the seventh; the sixth above it pays two keys.
  const int keys = Owned(ResourceId::Key);
  const Ref<Node> level = LevelCell(6);
  game.Tap(level->Child("Root/Free"));
  game.WaitFor("FlyItem");
  EXPECT_EQ(Owned(ResourceId::Key), keys + 2);

  // A locked gold reward shakes and says that the gold pass opens it.
  game.Tap(level->Child("Root/Gold"));
  game.WaitFor("=" + Localized("UI_BattlePass_GoldReward_Tip"));

  // Level 5's chest opens the reward window, and then the guide to the rules.
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_52");
  ASSERT_EQ(BattlePass().Model().GetFreeRewardState(5), RewardState::Claimable);
  game.Tap(LevelCell(5)->Child("Root/Free"));
  ClaimRewards();
  game.WaitUntil("the rules' guide", [] { return GuideSubSystem::Instance().IsShowingGuide(); });

  Tap(std::string(kMain) + "/DescribeButton");
  game.WaitFor("UIBattlePassPermit/ButtonClose");
  game.Tap("UIBattlePassPermit/ButtonClose");
  game.Wait(0.3);
  EXPECT_TRUE(game.Sees("UIBattlePassPermit")) << "the rules stay for their first 1.7 s";
  game.Wait(1.6);
  game.Tap("UIBattlePassPermit/ButtonClose");
  game.WaitForGone("UIBattlePassPermit");

  // Closing shows what was claimed, once and merged, and flies it home.
  CloseMain();
  ClaimRewards();
  EXPECT_FALSE(game.Sees(kMain));
}

// Far down the ladder, with the first level's free reward still to claim: the first opening's guide points at that
// reward, so the list leads to it rather than to the level in progress, and the guide's tap claims it.
TEST_F(PassJourney, TheFirstFreeRewardsGuideFindsItsRowInViewAndItsTapClaimsIt) {
  EnterWithPasses();
  SetPassWins(game, kBattlePass, 16);
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_51");
  ASSERT_EQ(BattlePass().Model().GetFreeRewardState(1), RewardState::Claimable);
  OpenMain();
  game.WaitUntil("the first free reward's guide", [&] { return SeesGuide(game); });
  ASSERT_TRUE(FollowGuide(game));
  EXPECT_EQ(BattlePass().Model().GetFreeRewardState(1), RewardState::Received);
  game.WaitFor("FlyItem");
  CloseMain();
  ClaimRewards();
}

TEST_F(PassJourney, TheGoldPassBoughtInTheWindowOpensEveryGoldRewardAndTheChest) {
  EnterWithPasses();
  const auto& ladder = BattlePass().GetRewardList();
  SetPassWins(game, kBattlePass, ladder.back()->UnlockLevelNum);
  OpenMain();
  Tap(std::string(kMain) + "/Button/Gold/Bg");
  Tap("UIBattlePassBuy/ConfirmButton");
  Tap(kPay);
  game.WaitFor("=" + Localized("UI_BattlePass_Activate_Tip"));
  game.WaitForGone("UIBattlePassBuy");
  Tap("UIPopupNotice/ButtonNew");
  EXPECT_TRUE(BattlePass().BuyGoldPass());
  EXPECT_FALSE(game.Sees(std::string(kMain) + "/Button/Gold"));

  const int levels = BattlePass().Model().GetMaxLevel();
  EXPECT_EQ(BattlePass().Model().CalculateCaimableCount(), 2 * levels + 1) << "every level twice, and the chest";
  Tap(std::string(kMain) + "/Button/Collect/Bg");
  ClaimRewards();
  EXPECT_EQ(BattlePass().Model().CalculateCaimableCount(), 0);
  EXPECT_EQ(BattlePass().Model().GetGoldRewardState(levels + 1), RewardState::Received) << "the chest, once";
  CloseMain();
  ClaimRewards();
}

// Rewards taken together by Collect show at once, and again in the summary as the window closes: they are paid once.
TEST_F(PassJourney, RewardsCollectedTogetherShowTwiceAndCountOnce) {
  const std::initializer_list<ResourceId> kPaid = {ResourceId::Coin,      ResourceId::Key,     ResourceId::Back,
                                                   ResourceId::SuperBack, ResourceId::Shuffle, ResourceId::AddSeat};
  EnterWithPasses();
  SetPassWins(game, kBattlePass, BattlePass().GetRewardList()[2]->UnlockLevelNum);
  OpenMain();
  const std::vector<int> before = Holdings(kPaid);
  Tap(std::string(kMain) + "/Button/Collect/Bg");
  const std::vector<std::string> collected = ShownRewards(game, 2);
  ClaimRewards();
  const std::vector<int> paid = Holdings(kPaid);
  EXPECT_NE(paid, before);

  CloseMain();
  EXPECT_EQ(ShownRewards(game, collected.size()), collected);
  ClaimRewards();
  game.Wait(4);
  EXPECT_EQ(Holdings(kPaid), paid) << "the summary pays nothing again";
  EXPECT_EQ(game.TextOf("MainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/Text"),
            FormatValue(UserData::Instance().GetRes(ResourceId::Coin), "N0"));
}

// The second level's gold reward, unlimited lives, claimed at its row, and the first level's coins by Collect: the
// row's float leaves the lives to the summary as the window closes, as Collect's window does.
TEST_F(PassJourney, ClaimedUnlimitedLivesReachTheLivesLabelWithTheCoins) {
  const PassBars bars{"MainGroup/TopGroup/ResourcesGroup/", ResourceId::Coin};
  EnterWithPasses();
  const auto& ladder = BattlePass().GetRewardList();
  ASSERT_EQ(ladder[1]->GoldRewardID[0], ToInt(ResourceId::Infinity_Energy));
  SetPassWins(game, kBattlePass, ladder[1]->UnlockLevelNum);
  BattlePass().SetBuyGoldPass(true);
  OpenMain();
  ASSERT_FALSE(bars.LivesUnlimited(game));
  game.Tap(LevelCell(2)->Child("Root/Gold"));
  game.WaitFor("FlyItem");
  game.Wait(1.5);
  ASSERT_EQ(BattlePass().Model().GetGoldRewardState(2), RewardState::Received);
  EXPECT_FALSE(bars.LivesUnlimited(game)) << "after the row's claim";
  CollectUnlimitedLivesWithTheCoins(game, bars, kMain);
}

// By Collect alone, lives and coins together.
TEST_F(PassJourney, CollectedUnlimitedLivesReachTheLivesLabelWithTheCoins) {
  EnterWithPasses();
  SetPassWins(game, kBattlePass, BattlePass().GetRewardList()[1]->UnlockLevelNum);
  BattlePass().SetBuyGoldPass(true);
  OpenMain();
  CollectUnlimitedLivesWithTheCoins(game, {"MainGroup/TopGroup/ResourcesGroup/", ResourceId::Coin}, kMain);
}

// A reward claimed at its row floats to its bar and shows no window; the summary shows each kind of reward once, what
// the row gave added to what Collect gave of the same.
TEST_F(PassJourney, TheSummaryShowsEachRewardOnceMerged) {
  EnterWithPasses();
  // Four levels reached: the first and the fourth pay coins.
  const auto& ladder = BattlePass().GetRewardList();
  ASSERT_EQ(ladder[0]->NormalRewardId[0], ToInt(ResourceId::Coin));
  ASSERT_EQ(ladder[3]->NormalRewardId[0], ToInt(ResourceId::Coin));
  SetPassWins(game, kBattlePass, ladder[3]->UnlockLevelNum);
  OpenMain();
  const int coins = Owned(ResourceId::Coin);
  game.Tap(LevelCell(1)->Child("Root/Free"));
  game.WaitFor("FlyItem");
  game.Wait(1);
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward)) << "a float, and no window";
  const int byTheRow = Owned(ResourceId::Coin) - coins;
  ASSERT_GT(byTheRow, 0);
  Tap(std::string(kMain) + "/Button/Collect/Bg");
  ClaimRewards();

  CloseMain();
  const std::vector<std::string> summary = ShownRewards(game);
  std::vector<std::string> pictures;
  for (const std::string& cell : summary) pictures.push_back(cell.substr(0, cell.find(' ')));
  EXPECT_TRUE(std::ranges::adjacent_find(pictures) == pictures.end()) << fmt::format("{}", fmt::join(summary, ", "));
  EXPECT_EQ(std::ranges::count(summary, fmt::format("icon_coin {}", Owned(ResourceId::Coin) - coins)), 1)
      << fmt::format("{}", fmt::join(summary, ", "));
  ClaimRewards();
}

// The gold pass's window left open while the pass ends says so.
TEST_F(PassJourney, TheGoldPassWindowLeftOpenPastTheEndSaysSo) {
  EnterWithPasses();
  OpenMain();
  Tap(std::string(kMain) + "/Button/Gold/Bg");
  game.WaitFor("UIBattlePassBuy/ConfirmButton");
  game.Skip(static_cast<double>(BattlePass().GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf("UIBattlePassBuy/Root/TimeGroup/Text"), Localized("UI_bp_end"));

  // What it sells belongs to the season that ended: once the next one starts, the window leaves.
  constexpr int64_t kHour = 3'600'000;
  ListActivity({.id = "bp_next",
                .type = std::string(kBattlePass.activityType),
                .startsIn = -kHour,
                .endsIn = 2 * kHour,
                .rewardsEndIn = 3 * kHour},
               game.HasServer() ? &game.Server() : nullptr);
  ActivityManager::Instance().UpdateActivityState();
  game.Wait(3);
  EXPECT_FALSE(game.Sees("UIBattlePassBuy"));
  EXPECT_FALSE(game.Sees(kMain));
}

TEST_F(PassJourney, TheShopOffersBothGoldPassesTheSecondOnTop) {
  EnterWithPasses();
  OpenShop(game);
  const Ref<Node> second = game.WaitFor("UIShopGoldCatPass");
  const Ref<Node> first = game.WaitFor("UIShopGoldPass");
  EXPECT_LT(second->SiblingIndex(), first->SiblingIndex());
  // Each card's rays turn behind its emblem, not over it.
  for (const Ref<Node>& cell : {first, second}) {
    const Ref<Node> shine = cell->Find("Root/Shine");
    const Ref<Node> emblem = cell->Find("Root/Icon");
    ASSERT_TRUE(shine && emblem) << cell->Name();
    EXPECT_LT(shine->SiblingIndex(), emblem->SiblingIndex()) << cell->Name();
  }
  game.Tap("UIShopGoldCatPass/Root/BuyButton");
  Tap("UIBattleCatPassBuy/ConfirmButton");
  Tap(kPay);
  game.WaitFor("=" + Localized("UI_BattlePass_Activate_Tip"));
  EXPECT_TRUE(SecondPass().BuyGoldPass());
  EXPECT_FALSE(BattlePass().BuyGoldPass());
  Tap("UIPopupNotice/ButtonNew");
  game.WaitForGone("UIShopGoldCatPass");
}

TEST_F(PassJourney, TheRewardTimeCountsNothingAndShowsOnlyToAJoinedPlayer) {
  EnterWithPasses();
  SetPassWins(game, kBattlePass, 3);
  OpenMain();
  CloseMain();
  SetPassWins(game, kBattlePass, 4);
  // On past the season's end.
  game.Skip(BattlePass().GetActivityLeftTime() / 1000.0 + 60);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Step(10);
  ASSERT_TRUE(BattlePass().IsActivityInReward());
  game.WaitUntil("the end text", [&] { return game.TextOf("BattlePassInlet/TimeGroup") == Localized("UI_bp_end"); });

  WinALevel();
  PassOtherPopups();
  EXPECT_EQ(BattlePass().StorageBattlePass().PassCount(), 4);
  SecondPass().StorageBattlePass().SetIsJoinGame(false);
  if (SecondPass().IsActivityInReward()) EXPECT_FALSE(game.Sees("BattleCatPassInlet"));

  // After the reward time the pass is gone; the next season starts afresh.
  game.Skip(BattlePass().GetActivityRewardLeftTime() / 1000.0 + 60);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Step(10);
  game.WaitUntil("the next season", [] { return BattlePass().IsActivityOpened(); });
  EXPECT_EQ(BattlePass().StorageBattlePass().PassCount(), 0);
  EXPECT_FALSE(BattlePass().StorageBattlePass().IsJoinGame());
}

TEST(PassPurchase, KilledWhilePayingTheGoldPassComesExactlyOnceAtTheNextStart) {
  const auto payAndDie = [] {
    Driver game({.data = TestFolder() / "data"});
    game.EnterLobby();
    OpenPassSeason(game, kBattlePass);
    BattlePass().OpenBuyWindow();
    game.Tap("UIBattlePassBuy/ConfirmButton");
    game.WaitFor(kPay);
    game.Tap(kPay);
    // Gone before the purchase is delivered.
    std::raise(SIGKILL);
  };
  ASSERT_EXIT(payAndDie(), testing::KilledBySignal(SIGKILL), "");

  Driver game({.data = TestFolder() / "data"});
  game.EnterLobby();
  game.WaitUntil("the gold pass", [] { return BattlePass().InitedFromServer() && BattlePass().BuyGoldPass(); });
  WaitForPaymentScan(game);
  EXPECT_TRUE(BattlePass().BuyGoldPass());
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->RevenueCount(), 1u) << "delivered once";
}

}  // namespace
}  // namespace velmora

#include "drive/streaks.h"
#include "engine/canvas/canvas.h"
#include "journeys/level_journey.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "storage/records/activities/streak_records.h"

namespace velmora {
namespace {

constexpr auto kMain = "UIMushroomPop";
constexpr auto kInlet = "UIPopupMushroom";
constexpr auto kClaim = "UIMushroomRewards";

ActivityMushroomManager& Baskets() { return ActivityMushroomManager::Instance(); }

class BasketJourney : public LevelJourney {
 protected:
  void EnterPicking(int mushrooms) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    OpenBaskets(game).SetPassCount(mushrooms);
    for (ActivityThreeGiftPackManager* packs :
         {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
      packs->StorageThreeGiftPack().SetIsBuy(true);
    }
    // The ladders, open at the same time, have been climbed to their ends: they take no turn on the way home.
    for (const StreakLadderTraits* traits : {&kBalloonLadder, &kSeabedLadder}) {
      StreakLadderActivity& ladder = StreakLadderActivity::Of(*traits);
      if (!ladder.Rules().Current()) continue;
      ladder.Storage().SetIsOpenActivityJoinUI(true);
      ladder.Rules().SetCurLayerNum(ladder.Rules().Current()->LaayerData);
      for (const int layer : ladder.Rules().Current()->ChestId) ladder.Rules().AddReceivedBoxLayerNums(layer);
    }
    PassOtherPopups();
  }
  void WinALevel() {
    EnterLevel(game, kPlainLevel);
    SolveLevel(game);
    Tap("UIGameVictory/ContinueButton");
    WaitForHome();
  }
  static int Coins() { return Owned(ResourceId::Coin); }
};

TEST_F(BasketJourney, AWinFillsTheFirstBasketAndTheWindowPaysItOnce) {
  EnterPicking(2);
  game.WaitFor(kInlet);
  const ResList first = ActivityMushroomManager::RewardsOf(*Baskets().GetMushroomRewardList()[0]);
  // The way home brings only so many windows: the baskets' may wait for a later one. Under a basket's claim the window
  // steps aside.
  int coins = 0;
  for (int wins = 0; wins < 3 && !game.Sees(kMain) && !game.Sees(kClaim); ++wins) {
    WinALevel();
    coins = Coins();
    // The other offers' windows come after the winnings have flown.
    game.Wait(3);
    PassOtherPopups({}, "UIMushroom");
  }
  EXPECT_GE(Baskets().PassCount(), 3);
  // The window opened by itself, its bar reached the basket, the basket opened; both reward windows follow.
  game.WaitFor(std::string(kClaim) + "/Root/e_ClainBtn");
  game.Wait(0.5);
  Tap(std::string(kClaim) + "/Root/e_ClainBtn");
  game.WaitForGone(kClaim);
  Tap("CommonGetReward/Button");
  game.WaitForGone("CommonGetReward");
  game.WaitFor(std::string(kMain) + "/Root/PlayBtn");
  int paid = 0;
  for (const ResData& reward : first) paid += reward.id == ResourceId::Coin ? reward.count : 0;
  EXPECT_EQ(Coins(), coins + paid) << "the basket, once";
  EXPECT_EQ(static_cast<int>(Baskets().GetRewardStateByIndex(0)), static_cast<int>(RewardState::Received));
  EXPECT_EQ(Baskets().CurBasketIndex(), 1);
  // A basket's bubble is drawn over the rest of its window, buttons and all.
  Tap(std::string(kMain) + "/Root/Basket_02");
  game.Wait(0.2);
  const Ref<Node> tip = game.Find(std::string(kMain) + "/Root/e_qipao_2/p_ButtonForm");
  ASSERT_TRUE(tip && tip->ActiveInHierarchy());
  const Ref<Canvas> tipCanvas = tip->Get<Canvas>(), windowCanvas = game.Find(kMain)->Get<Canvas>();
  ASSERT_TRUE(tipCanvas && windowCanvas);
  EXPECT_TRUE(tipCanvas->OverrideSorting());
  EXPECT_EQ(tipCanvas->SortingOrder(), windowCanvas->SortingOrder() + 10);
  game.Wait(0.2);
  Tap(std::string(kMain) + "/Root/CloseBtn");
  game.WaitForGone(kMain);
  PassOtherPopups({}, "UIMushroom");
  EXPECT_FALSE(game.Sees(kMain)) << "nothing more is due";
}

// Left open while the picking ends, the window says so and offers no level; it leaves once the next run starts,
// whether the clock comes to it by the end or leaps into it.
TEST_F(BasketJourney, ItsWindowLeftOpenPastItsEndSaysSoAndOffersNoLevelUntilTheNextRun) {
  const std::string play = std::string(kMain) + "/Root/PlayBtn";
  EnterPicking(0);
  Tap(kInlet);
  game.WaitFor(play);
  game.Skip(static_cast<double>(Baskets().GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf(std::string(kMain) + "/Root/TimeGroup/Text"), "Ended");
  EXPECT_FALSE(game.CanTap(play));

  const auto nextRun = [&](double hours) {
    const std::string run = Baskets().ActivityId;
    for (int steps = 0; steps < 40 && Baskets().ActivityId == run; ++steps) {
      game.Skip(hours * 3600);
      ActivityManager::Instance().RequestActivityInfosFromServer();
      game.Wait(2);
    }
    ASSERT_NE(Baskets().ActivityId, run);
    ASSERT_GT(Baskets().GetActivityLeftTime(), 0);
  };
  nextRun(24);
  EXPECT_FALSE(game.Sees(kMain));
  PassOtherPopups({}, "UIMushroom");
  Baskets().UpdateActivityState();
  game.Wait(1.5);
  Tap(kInlet);
  game.WaitFor(play);
  nextRun(7 * 24);
  EXPECT_FALSE(game.Sees(kMain));
}

}  // namespace
}  // namespace velmora

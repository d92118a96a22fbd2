#include <gtest/gtest.h>

#include <string>

#include "drive/driver.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/core/strings.h"
#include "engine/data/format.h"
#include "journeys/pass_steps.h"
#include "journeys/week_steps.h"
#include "modes/triplematch/activities/battle_pass/bp_config.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

// The 3D pass's season to its end, on the data folder and the running total that the screw and 3D days left: the
// golden pass bought then, 3D levels are won until the season's points pass its last level by the points of a loop
// reward; each win adds the points of its level's difficulty. Every level's free and golden rewards are claimed in the
// pass's window, and the loop reward drawn for the points beyond.
namespace velmora {
namespace {

constexpr auto kLaterDays = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";

class FirstWeek3DPass : public WeekSteps {
 protected:
  // The points that a won level of this difficulty adds.
  static int PointsOf(int level) {
    const auto base = Pass3D().GetBaseConfig();
    const int difficulty = RcModel::Instance().GetDifficulty(level);
    return base && difficulty >= 1 && difficulty <= static_cast<int>(base->DifficultToPoint.size())
               ? base->DifficultToPoint[difficulty - 1]
               : 0;
  }

  // While the level runs and no window has stopped it.
  static bool Playing() {
    return RcSystem::LevelCtl && !RcSystem::LevelCtl->LevelData().isSettlement &&
           !RcSystem::LevelCtl->LevelStateData().Stopping;
  }

  // The running level played by the driver's player, a few frames between taps, until it is settled or a window stops
  // it; a guide that shows on the way is followed. True when it was won.
  bool PlayForThePass() {
    constexpr double kSecondsPerTap = 0.1;
    constexpr int kMostTaps = 400;
    const auto next = [&] { Game().Step(); };
    for (int taps = 0; taps < kMostTaps && Playing(); ++taps) {
      if (!TMatchLobby::FollowGuide(Game())) TMatchPlayer::PlayWithHud(next, 1, kSecondsPerTap);
    }
    return RcSystem::LevelCtl && RcSystem::LevelCtl->LevelData().win;
  }

  // The next 3D level, won; a bar filled or the time run out on the way is revived for the cash that its window asks.
  // The pass counts the win's points, and the week's gate takes the level's items.
  void WinA3DLevelForThePass() {
    constexpr auto kWinOn = "UISettlementSuccess/Root/PlayButton";
    constexpr int kMostRevives = 3;
    const int level = RcModel::StorageTMatch().MainLevel();
    const int points = Pass3D().GetData().CollectPoint();
    const LivesSeen lives = SeeLives(LivesOf::ThreeD);
    TMatchLobby::StartALevel(Game());
    bool won = PlayForThePass();
    std::string window;
    const auto offered = [&] {
      for (const char* failed : {"UISettlementInsufficientSpace", "UISettlementTimeout"}) {
        if (Game().CanTap(std::string(failed) + "/PlayButton")) window = failed;
      }
      return !window.empty();
    };
    for (int revives = 0; !won && revives < kMostRevives; ++revives) {
      ASSERT_TRUE(Game().StepUntil(offered, 3)) << "3D level " << level << " ended without a win or an offer to go on";
      const std::string goOn = window + "/PlayButton";
      const int cash = Cash3D();
      const int price = std::stoi(Game().TextOf(goOn + "/Coin/NumberText"));
      // What is still flying to the bar lands first: a player reads the window before answering it.
      Game().WaitUntil("the bar at rest", [] {
        return std::ranges::none_of(RcCoSystem::Instance().CollectItems, [](const RcItemPtr& item) {
          return item && item->OperState == RcBaseItem::OperStateType::SceneToCollector;
        });
      });
      Game().Tap(goOn);
      Game().WaitForGone(window);
      EXPECT_EQ(Cash3D(), cash - price) << "3D level " << level;
      _ledger.Book(Money::Cash3D, -price, fmt::format("a 3D revive at level {}", level));
      window.clear();
      // The window's close reaches the level a frame later.
      Game().WaitUntil("the level to go on", [] { return Playing(); });
      won = PlayForThePass();
    }
    ASSERT_TRUE(won) << "3D level " << level;
    // A guide that a tap finishes may come over the win window first.
    Game().WaitUntil("the win window", [&] { return !TMatchLobby::FollowGuide(Game()) && Game().CanTap(kWinOn); });
    Game().Tap(kWinOn);
    TMatchLobby::WaitForTheLobby(Game(), [&] { return AnswerTheWeek(); });
    SettleTheWeek();
    EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), level + 1);
    EXPECT_EQ(Pass3D().GetData().CollectPoint(), points + PointsOf(level)) << "3D level " << level;
    // The golden pass's cap holds the lives while the season runs, and the win gives back the start's.
    EXPECT_TRUE(LivesAfter(lives, 0)) << "3D level " << level;
  }

  // The loop reward that the points beyond the last level have earned, claimed by the list's last row: its box opens
  // on the item drawn for it, which is booked as the box shows it.
  void ClaimTheLoopReward(RcBattlePass::UIMain& main) {
    constexpr auto kShown = "UIGoldPassReward/Root/RewardGroup/Root/UICommonItem1/Text";
    ASSERT_TRUE(Pass3D().canClaimCyclicReward());
    const auto loopRow = Pass3D().GetCyclicConfig();
    ASSERT_TRUE(loopRow);
    const int claimed = Pass3D().GetData().LoopRewardCount();
    const auto& rows = Pass3D().GetRewardsConfigList();
    // After the title and the levels.
    const Ref<Node> loop = ScrolledCell(Game(), main.Table(), static_cast<int>(rows.size()) + 1);
    Game().Tap(loop->Child("Root3/LeftGroup/ClaimButton/Bg"), Driver::kPatience);
    Game().Tap("UIGoldPassReward/Root/ClaimButton", Driver::kPatience);
    Game().WaitFor("UIGoldPassReward/Root/ContinueButton", Driver::kPatience);
    // A single item stands in the middle, under the box.
    const Ref<Node> shown = Game().WaitFor(kShown);
    EXPECT_NEAR(Game().PixelOf(shown).x, Game().PixelOf(Game().Find("UIGoldPassReward/Root/BoxGroup")).x, 2);
    Shot("3d-pass-loop-reward");
    // A count ("x1,200") or a time ("30m"): its figures, without the marks that group them.
    const std::string text = Strings::Replace(Game().TextOf(kShown), CurrentNumberMarks().group, "");
    const int count = std::atoi(text.substr(text.find_first_of("0123456789")).c_str());
    Game().Tap("UIGoldPassReward/Root/ContinueButton");
    Game().WaitForGone("UIGoldPassReward");
    EXPECT_EQ(Pass3D().GetData().LoopRewardCount(), claimed + 1);
    EXPECT_FALSE(Pass3D().canClaimCyclicReward()) << "one loop reward for each " << Pass3D().NeedPoint() << " points";
    // Of those that the row may draw, only the cash is money, and no other comes in its number.
    for (size_t i = 0; i < loopRow->PayRewardID.size() && i < loopRow->PayRewardCnt.size(); ++i) {
      if (loopRow->PayRewardID[i] == RcModel::kTMCash && loopRow->PayRewardCnt[i] == count)
        _ledger.Book(Money::Cash3D, count, fmt::format("the 3D pass's loop reward {}", claimed + 1));
    }
  }
};

TEST_P(FirstWeek3DPass, TheGoldPassToItsLastLevelAndALoopReward) {
  ASSERT_TRUE(GoOnFrom(kLaterDays)) << "this goes on from " << kLaterDays << ", which ctest runs first";

  // Offline the server lists no pass: a 3D level is only won.
  if (GetParam().offline) {
    Start("last", [&] {
      Relaunch();
      GoToThe3DLobby();
      EXPECT_FALSE(Game().Sees(kPassEntrance));
      WinA3DLevel();
      GoToTheTileHome();
      CheckTheWeek("offline, at the end");
      Quit();
    });
    return;
  }

  Start("last", [&] {
    Relaunch();
    GoToThe3DLobby();
    ASSERT_TRUE(Pass3D().IsOpen());
    ASSERT_TRUE(Pass3D().IsBuy()) << "the golden pass of the 3D days";
    const int goal = Pass3D().GetNormalMaxRewardConfig()->Point + Pass3D().NeedPoint();
    for (int wins = 0; !HasFailure() && Pass3D().GetData().CollectPoint() < goal; ++wins) {
      ASSERT_LT(wins, 80) << Pass3D().GetData().CollectPoint() << " of " << goal << " points";
      WinA3DLevelForThePass();
    }
    if (HasFailure()) return;
    const auto main = OpenThe3DPass();
    ASSERT_TRUE(main);
    EXPECT_GT(ClaimThe3DPassesLevels(*main), 0);
    ClaimTheLoopReward(*main);
    Shot("3d-pass-claimed");
    CloseThe3DPass();
    GoToTheTileHome();
    CheckTheWeek("after the 3D pass's last level and its loop reward");
    Quit();
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstWeek3DPass, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

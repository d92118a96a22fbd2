#include <gtest/gtest.h>

#include <string>

#include "journeys/newcomer.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"

// The first week goes on where its first days left the player: the tile activities of later levels, each joined,
// played and claimed, on the same data folder, the same server and the same running total.
namespace velmora {
namespace {

constexpr auto kFirstDays = "FirstWeek.FromTheTermsThroughEveryGameAndActivity";

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kWeek = 168 * kHour;

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }
ActivityBullsEyeManager& BullsEye() { return ActivityBullsEyeManager::Instance(); }

class FirstWeekTiles : public Newcomer {
 protected:
  // On to that hour of the server's week, the next time it comes.
  void SkipToHour(int hourOfWeek) {
    const int64_t now = Clock::UnixMilliseconds();
    int64_t target = now / kWeek * kWeek + hourOfWeek * kHour;
    if (target <= now) target += kWeek;
    Game().Skip(static_cast<double>(target - now) / 1000);
  }

  // The rush's entry opens its track, and seeing it joins.
  void JoinTheRush() {
    TapSideEntry(Game(), "ButtonLevelRush");
    Game().WaitFor("UIPopupLevelRushMain/Root/PlayButton", Driver::kPatience);
    Shot("rush");
    EXPECT_TRUE(Rush().LevelRushStorange()->IsFirstPopuped());
    Game().Tap("UIPopupLevelRushMain/Root/CloseButton");
    Game().WaitForGone("UIPopupLevelRushMain");
  }

  // The bull's-eye's entry leads to its invitation, whose Play starts the next level; its start joins and tells what
  // its win scores.
  void JoinTheBullsEyeAndWin() {
    TapSideEntry(Game(), "ArcheryInlet");
    Game().Tap("ArcheryPop/e_PlayBtn", Driver::kPatience);
    Game().WaitFor("ArcheryTips/BG/e_Count", Driver::kPatience);
    EXPECT_EQ(Game().TextOf("ArcheryTips/BG/e_Count"), "1");
    EXPECT_TRUE(BullsEye().IsJoinGame());
    WaitForBoard(Game());
    PlayLevel(Game());
    GoHomeAfterVictory(Game(), [&] { BookWinnings(_level); });
    ++_level;
    EXPECT_EQ(BullsEye().Score(), 1);
    PassPopups(Game());
    PlacePieces(Game());
  }
};

TEST_P(FirstWeekTiles, TheActivitiesOfLaterLevels) {
  ASSERT_TRUE(GoOnFrom(kFirstDays)) << "this goes on from " << kFirstDays << ", which ctest runs first";

  // A run of wins for three activities at once: the seabed ladder's boxes, the level rush's first box at five and the
  // bull's-eye's score. Offline none is listed, and the levels are only played.
  if (!Start("wins in a row", [&] {
        Relaunch();
        const int first = _level;
        if (GetParam().offline) {
          for (const char* entry : {"ButtonLevelRush", "ArcheryInlet", "StreakSeabedInlet"})
            EXPECT_FALSE(Game().Sees(entry)) << entry;
          PlayLevelsUpTo(first + 4);
        } else {
          ASSERT_TRUE(Rush().IsEnable());
          ASSERT_TRUE(BullsEye().IsActivityOpened());
          StreakLadderActivity& seabed = StreakLadderActivity::Of(kSeabedLadder);
          JoinTheLadder(kSeabedLadder);
          const int layer = seabed.Rules().GetCurLayerNum();
          JoinTheRush();
          JoinTheBullsEyeAndWin();
          PlayLevelsUpTo(first + 4);
          EXPECT_TRUE(Rush().LevelRushRewardDatas().front()->IsRewarded()) << "the first box, at five";
          EXPECT_EQ(seabed.Rules().GetCurLayerNum(), layer + 5);
          EXPECT_GT(BullsEye().Score(), 1);
          EXPECT_FALSE(BullsEye().IsActivityInReward()) << "the bull's-eye runs to the 144th hour";
          Shot("wins-in-a-row");
        }
        CheckTheWeek("after the wins in a row");
        // The bull's-eye's board is final.
        if (!GetParam().offline) SkipToHour(145);
        Quit();
      }))
    return;

  if (!GetParam().offline && !Start("bull's-eye", [&] {
        Relaunch();
        ASSERT_TRUE(BullsEye().IsActivityInReward());
        const int rank = BullsEye().Rank();
        const std::optional<ResList> prize = BullsEye().RewardsOfRank(rank);
        TapSideEntry(Game(), "ArcheryInlet/e_CollectBtn");
        Game().Tap("ArcheryRewards/e_Button", Driver::kPatience);
        Shot("bulls-eye-rewards");
        // A place without a prize has nothing to collect.
        if (prize && !prize->empty()) {
          Game().Tap("ArcheryCollect/e_CollectBtn", Driver::kPatience);
          Game().WaitForGone("ArcheryCollect");
          _ledger.Book(*prize, fmt::format("the bull's-eye's place {}", rank));
        }
        Game().Wait(3);
        EXPECT_TRUE(BullsEye().StorageBullsEye().IsReceived());
        PassPopups(Game());
        EXPECT_FALSE(Game().Sees("ArcheryInlet"));
        CheckTheWeek("after the bull's-eye");
        Quit();
      }))
    return;
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekTiles, testing::Values(Network{"WithTheServer", false}, Network{"Offline", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velmora

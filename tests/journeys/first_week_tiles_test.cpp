#include <gtest/gtest.h>

#include <string>

#include "journeys/newcomer.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "storage/records/activities/storage_activity.h"

// The first week goes on where its first days left the player: the tile activities of later levels, each joined,
// played and claimed, on the same data folder, the same server and the same running total.
namespace velmora {
namespace {

constexpr auto kFirstDays = "FirstWeek.FromTheTermsThroughEveryGameAndActivity";

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }

class FirstWeekTiles : public Newcomer {
 protected:
  // The rush's entry opens its track, whose Play starts the next level.
  void JoinTheRush() {
    TapSideEntry(Game(), "ButtonLevelRush");
    Game().Tap("UIPopupLevelRushMain/Root/PlayButton", Driver::kPatience);
    Game().WaitForGone("UIPopupLevelRushMain");
    EXPECT_TRUE(Rush().LevelRushStorange()->IsFirstPopuped());
  }
};

TEST_P(FirstWeekTiles, TheActivitiesOfLaterLevels) {
  ASSERT_TRUE(GoOnFrom(kFirstDays)) << "this goes on from " << kFirstDays << ", which ctest runs first";

  // A run of wins: the level rush's first box. Offline no rush is listed, and the levels are only played.
  if (!Start("rush", [&] {
        Relaunch();
        const int first = _level;
        if (GetParam().offline) {
          EXPECT_FALSE(Game().Sees("ButtonLevelRush"));
        } else {
          ASSERT_TRUE(Rush().IsEnable());
          JoinTheRush();
          WaitForBoard(Game());
          PlayLevel(Game());
          GoHomeAfterVictory(Game(), [&] { BookWinnings(_level); });
          ++_level;
          PassPopups(Game());
          PlacePieces(Game());
        }
        PlayLevelsUpTo(first + 4);
        // Its first box, taken over the victory that reached it.
        if (!GetParam().offline) EXPECT_TRUE(Rush().LevelRushRewardDatas().front()->IsRewarded());
        CheckTheWeek("after the level rush");
        Quit();
      }))
    return;
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekTiles, testing::Values(Network{"WithTheServer", false}, Network{"Offline", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velmora

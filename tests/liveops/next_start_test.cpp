#include <gtest/gtest.h>

#include "drive/driver.h"
#include "drive/streaks.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_ladder.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// These activities live as long as the process, a window manager only as long as a start of the game: a game started
// anew in the same process knows their windows again once they are set up.
TEST(ActivitiesOfTheProcess, MakeTheirWindowsKnownToEachStartOfTheGame) {
  const std::vector<std::string_view> windows = {kBalloonLadder.layouts.pop, kSeabedLadder.layouts.main,
                                                 ActivityMushroom::Pop, ActivityMushroom::Rewards,
                                                 ActivityLevelRushContants::MainUI};
  const auto known = [&](std::string_view path) {
    return UIManager::Instance().WindowsInfo().Find(std::string(path)) != nullptr;
  };
  const auto setUp = [](Driver& game) {
    game.EnterLobby();
    OpenStreakLadder(game, kBalloonLadder);
    OpenStreakLadder(game, kSeabedLadder);
    OpenBaskets(game);
    OpenLevelRush(game);
  };
  {
    Driver game;
    setUp(game);
    for (const std::string_view path : windows) ASSERT_TRUE(known(path)) << path << " at the first start";
  }
  Driver game;
  setUp(game);
  for (const std::string_view path : windows) EXPECT_TRUE(known(path)) << path;
}

}  // namespace
}  // namespace velmora

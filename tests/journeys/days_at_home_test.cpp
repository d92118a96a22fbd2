#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <set>
#include <string>

#include "drive/driver.h"
#include "drive/lobby.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "support/engine_test.h"

// A late player who leaves the game open at the home, or in the background, for days: the local server's activities
// run on, each on its own schedule, and the home shows those of the moment as a fresh start would.
namespace velmora {
namespace {

constexpr double kDay = 24 * 3600;
constexpr int kLateLevel = 25;

class DaysAtHome : public OwnDataTest {
 protected:
  Driver game;
};

TEST_F(DaysAtHome, ActivitiesThatStartMeanwhileComeToTheHomeWithinAMinute) {
  const struct {
    const char* how;
    double away;
    bool inTheBackground;
  } stays[] = {{"an hour at the home", 3600, false},
               {"three days at the home", 3 * kDay, false},
               {"a weekend in the background", 2.5 * kDay, true},
               {"a week at the home", 7 * kDay, false}};

  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  const size_t atFirst = SideEntriesOfAFreshList(game).size();
  for (const auto& [how, away, inTheBackground] : stays) {
    if (inTheBackground) game.SetPaused(true);
    game.Skip(away);
    if (inTheBackground) game.SetPaused(false);
    game.Wait(60);
    const std::multiset<std::string> shown = SideEntries(game);
    const std::multiset<std::string> fresh = SideEntriesOfAFreshList(game);
    EXPECT_EQ(shown, fresh) << how << ": " << fmt::format("{}", shown);
    EXPECT_GE(fresh.size(), atFirst / 2) << how << ": the server's activities repeat";
  }
}

// The sign-in's next day comes to its entry while the game stays open at the home.
TEST_F(DaysAtHome, TheNextDaysSignInComesToTheHomeWithinAMinute) {
  constexpr auto kEntry = "UIPopupDailySignButton";
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  DailySignModel& sign = DailySignModel::Instance();
  ASSERT_TRUE(sign.IsOpen());
  ASSERT_TRUE(sign.TryClaimBonus({}));
  game.WaitFor("CommonGetReward/Button");
  game.Tap("CommonGetReward/Button");
  game.Wait(60);
  EXPECT_FALSE(game.Sees(kEntry)) << "today's is claimed";

  game.Skip(kDay);
  game.Wait(60);
  EXPECT_TRUE(game.Sees(kEntry));
}

}  // namespace
}  // namespace velmora

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <set>
#include <string>

#include "drive/driver.h"
#include "drive/listed_runs_watch.h"
#include "drive/lobby.h"
#include "drive/node_search.h"
#include "engine/scene/node.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "proto/error_code.enums.h"
#include "server/local_server.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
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

// The screw home, for a player far into the screws, brings the screw activities of the moment as the tile home does.
TEST_F(DaysAtHome, TheScrewHomeBringsTheActivitiesThatStartMeanwhile) {
  constexpr int kLateScrewLevel = 60;
  const auto entries = [&] {
    std::multiset<std::string> names;
    for (const char* side : {"SMMainGroup/LeftContentPar/LeftContent", "SMMainGroup/RightContentPar/RightContent"}) {
      const Ref<Node> bar = game.Find(side);
      if (!bar) continue;
      for (const Ref<Node>& entry : bar->Children()) {
        if (NodeSearch::IsVisible(*entry)) names.insert(entry->Name());
      }
    }
    return names;
  };
  const auto entriesOfAFreshList = [&] {
    game.Skip(ActivityManager::SeverActivityDataFetchCD);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Wait(3);
    return entries();
  };

  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(kLateScrewLevel);
  game.Tap("Middle/SM");
  game.Wait(2);
  const size_t atFirst = entriesOfAFreshList().size();
  ASSERT_GT(atFirst, 0u);
  for (const double away : {3600.0, kDay, 7 * kDay}) {
    game.Skip(away);
    game.Wait(60);
    const std::multiset<std::string> shown = entries();
    const std::multiset<std::string> fresh = entriesOfAFreshList();
    EXPECT_EQ(shown, fresh) << away << " s away: " << fmt::format("{}", shown);
    EXPECT_GE(fresh.size(), atFirst / 2) << away << " s away";
  }
}

// The monkey's watch over the list finds a home that has not heard of the runs of the moment for a minute of play, and
// lets it be once the list comes again.
TEST_F(DaysAtHome, AHomeThatLacksTheListedRunsForAMinuteIsFoundOut) {
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  ListedRunsWatch watch;
  // What the watch says after each second of play, as the monkey asks it at each move.
  const auto playFor = [&](int seconds) {
    std::optional<std::string> said;
    for (int second = 0; second < seconds; ++second) {
      game.Wait(1);
      said = watch.Check(game);
      if (said) break;
    }
    return said;
  };
  EXPECT_EQ(playFor(5), std::nullopt);

  game.Server().Expect("CGetResActivities", {.error = ErrorCode::UnknownError, .times = 1 << 20});
  game.Skip(7 * kDay);
  EXPECT_EQ(playFor(55), std::nullopt) << "less than a minute";
  const auto found = playFor(10);
  ASSERT_TRUE(found);
  EXPECT_THAT(*found, testing::HasSubstr("OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS"));

  game.Server().ClearScripts();
  game.Wait(ActivityManager::kHomeRefreshSeconds + 5);
  EXPECT_EQ(watch.Check(game), std::nullopt);
}

// A week in which the lists that the home asks for break off, with the network there or not: once the server answers
// again, the home takes up the runs of the moment within a minute. The watch, begun only then, counts from its start.
TEST_F(DaysAtHome, AHomeWhoseListsBrokeOffTakesUpTheRunsOfTheMomentOnceTheServerAnswers) {
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  game.Wait(2);
  for (const bool offline : {false, true}) {
    game.Server().Expect("", {.cut = true, .times = 1 << 20});
    if (offline) game.SetOnline(false);
    game.Skip(7 * kDay);
    game.Wait(2 * ActivityManager::kHomeRefreshSeconds);
    game.SetOnline(true);
    game.Server().ClearScripts();
    game.Skip(7 * kDay);
    ListedRunsWatch watch;
    std::optional<std::string> said;
    for (int second = 0; second < 70 && !said; ++second) {
      game.Wait(1);
      said = watch.Check(game);
    }
    EXPECT_EQ(said, std::nullopt) << (offline ? "offline" : "online") << " meanwhile";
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

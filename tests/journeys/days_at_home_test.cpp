#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "drive/driver.h"
#include "drive/listed_runs_watch.h"
#include "drive/lobby.h"
#include "drive/node_search.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/canvas/image.h"
#include "engine/scene/node.h"
#include "engine/scene/rect_transform.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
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

// What the watch says after each second of play, as the monkey asks it at each move.
std::optional<std::string> PlayFor(Driver& game, ListedRunsWatch& watch, int seconds) {
  std::optional<std::string> said;
  for (int second = 0; second < seconds && !said; ++second) {
    game.Wait(1);
    said = watch.Check(game);
  }
  return said;
}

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
  // The jump tells the home nothing: the activities that the late level opens show their buttons once the home looks
  // again, as it does on the way back from each level won.
  ActivityManager::Instance().UpdateActivityState();
  ListedRunsWatch watch;
  EXPECT_EQ(PlayFor(game, watch, 5), std::nullopt);

  game.Server().Expect("CGetResActivities", {.error = ErrorCode::UnknownError, .times = 1 << 20});
  game.Skip(7 * kDay);
  EXPECT_EQ(PlayFor(game, watch, 55), std::nullopt) << "less than a minute";
  const auto found = PlayFor(game, watch, 10);
  ASSERT_TRUE(found);
  EXPECT_THAT(*found, testing::HasSubstr("OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS"));

  game.Server().ClearScripts();
  game.Wait(ActivityManager::kHomeRefreshSeconds + 5);
  EXPECT_EQ(watch.Check(game), std::nullopt);
}

// The watch finds a listed run that the game holds, and whose rules show its button, while the button has been gone
// from its home for a minute of play: under a pane of the home, its whole bar hidden, or the button taken away with
// nothing to bring it back.
TEST_F(DaysAtHome, AListedRunWhoseButtonIsNotThereForAMinuteIsFoundOut) {
  Ref<Node> bar, cover;
  const struct {
    const char* fault;
    std::function<void()> make, mend;
    // What the watch says of the pass, or of the first of the bar's buttons.
    const char* told;
  } faults[] = {
      {"a pane of the home over the right bar",
       [&] {
         cover = Node::Create("Pane", bar.Get());
         cover->GetRect()->Stretch();
         cover->Add<Image>()->SetColor(Color::Clear());
       },
       [&] { cover->Destroy(); },
       "): it lies under Root/UIRoot/Canvas/UIHomeMain/Root/Views/MainGroup/RightContentPar/Pane"},
      {"the right bar hidden", [&] { bar->SetActive(false); }, [&] { bar->SetActive(true); }, "): it is hidden"},
      {"the pass's button destroyed",
       [&] { game.Find("RightContent/BattlePassInlet")->Destroy(); },
       {},
       "OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS (battle_pass_"},
  };
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  PassPopups(game);
  bar = game.Find("UIHomeMain/RightContentPar");
  for (const auto& [fault, make, mend, told] : faults) {
    ListedRunsWatch watch;
    EXPECT_EQ(PlayFor(game, watch, 5), std::nullopt) << fault << ": before";
    make();
    EXPECT_EQ(PlayFor(game, watch, 55), std::nullopt) << fault << ": less than a minute";
    const std::optional<std::string> found = PlayFor(game, watch, 10);
    ASSERT_TRUE(found) << fault;
    EXPECT_THAT(*found, testing::HasSubstr(told)) << fault;
    if (mend) mend();
  }
}

// A player of the 3D game who stays at its home while the schedule's pass ends and its next one starts: the home
// takes up the next one, which the server has listed all along, and shows its button, with nothing for the watch;
// until the button is hidden.
TEST_F(DaysAtHome, TheTripleMatchHomeTakesUpTheNextPassOfItsSchedule) {
  constexpr auto kEntrance = "UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass";
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
  TMatchLobby::Enter(game, 10);
  const auto pass = [] {
    const RcBattlePass::Model& model = RcBattlePass::Model::Instance();
    return model.HasEntity() ? model.UserData() : std::string();
  };
  ASSERT_EQ(pass(), "101");
  ListedRunsWatch watch;
  EXPECT_EQ(PlayFor(game, watch, 5), std::nullopt);

  // Its two weeks and the two days of its rewards, and the day after.
  game.Skip(17 * kDay);
  EXPECT_EQ(PlayFor(game, watch, 70), std::nullopt);
  EXPECT_EQ(pass(), "102");
  TMatchPlayer::CloseGiftOffers(game);
  ASSERT_TRUE(game.Sees(kEntrance));

  // The lobby's left column of entrances hidden, with the pass's button in it.
  game.Find("UIMain/Root/Left")->SetActive(false);
  const std::optional<std::string> found = PlayFor(game, watch, 70);
  ASSERT_TRUE(found);
  EXPECT_THAT(*found, testing::HasSubstr("OPS_EVENT_TYPE_TMBATTLEPASS (row 102): it is hidden"));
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
    EXPECT_EQ(PlayFor(game, watch, 70), std::nullopt) << (offline ? "offline" : "online") << " meanwhile";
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

#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "storage/records/activities/contest_records.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kWeek = 168 * kHour;

// The local server's contests run each week from the start of 1970: the trophy race in its first 120 hours, the
// bull's-eye contest from the 24th to the 144th and the collection rank from the 48th to the 168th.
class Contests : public OwnDataTest {
 protected:
  // A player of so many levels, in the lobby at that hour of a week, with the server's list of then.
  void EnterAt(int hourOfWeek, int levels = 16) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(levels);
    SkipTo(hourOfWeek);
  }

  void SkipTo(int hourOfWeek) {
    const int64_t now = Clock::UnixMilliseconds();
    int64_t target = now / kWeek * kWeek + hourOfWeek * kHour;
    if (target <= now) target += kWeek;
    game.Skip(static_cast<double>(target - now) / 1000);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Wait(1);
    ActivityManager::AnnounceChange();
    game.Wait(1);
  }

  void WinLevelAndGoHome() {
    WaitForBoard(game);
    SolveLevel(game);
    game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
    game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
    game.Wait(6);
  }

  // Gives the popups of the way home time to come, and closes each by its close button.
  void ClosePopups() {
    for (int i = 0; i < 16; ++i) {
      for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
        const std::string name = window->WindowName().substr(window->WindowName().rfind('/') + 1);
        if (name == "UIHomeMain" || name == "UIGameMain") continue;
        for (const char* close : {"/CloseButton", "/ButtonClose", "/e_CloseBtn", "/Button"}) {
          if (game.CanTap(name + close)) {
            game.Tap(name + close);
            break;
          }
        }
      }
      game.Wait(0.5);
    }
  }

  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
};

TEST_F(Contests, TheTrophyRaceJoinsCountsAWinAndPaysThePlaceOnce) {
  auto& contest = ActivityTrophyRankManager::Instance();
  EnterAt(2);
  ASSERT_TRUE(contest.IsShowEntrance());
  game.Tap("UIPopupTrophy", Driver::kPatience);
  game.WaitFor("TrophyPop/e_PlayBtn");
  EXPECT_TRUE(contest.IsJoined()) << "seeing the invitation joins";
  EXPECT_EQ(contest.Record().PlayDataList().Count(), 50);

  game.Tap("TrophyPop/e_PlayBtn");
  WinLevelAndGoHome();
  EXPECT_EQ(contest.MyEntry()->Score(), 1);
  EXPECT_FALSE(contest.isVictoryPlayAni) << "the entrance has celebrated on the way home";

  // Other offers may fill the way home; the entrance leads to the board.
  ClosePopups();
  game.Tap("UIPopupTrophy", Driver::kPatience);
  game.WaitFor("TrophyMain/e_CloseBtn");
  EXPECT_TRUE(game.Sees("TrophyMain/=You"));
  game.Tap("TrophyMain/e_CloseBtn");
  game.WaitForGone("TrophyMain");

  contest.SetSelfScore(5000);
  SkipTo(121);
  ASSERT_TRUE(contest.IsActivityInReward());
  ASSERT_EQ(contest.SelfRank(), 1);
  const int coins = Coins();
  game.Tap("UIPopupTrophy", Driver::kPatience);
  game.Tap("TrophyRewards/e_Button", Driver::kPatience);
  game.Tap("TrophyCollect/e_CollectBtn", Driver::kPatience);
  game.WaitForGone("TrophyCollect");
  game.Wait(3);
  const int paid = contest.RewardsOfRank(1)->front().count;
  EXPECT_EQ(Coins(), coins + paid);
  EXPECT_TRUE(contest.Record().IsReceived());
  EXPECT_FALSE(game.Sees("UIPopupTrophy"));
}

}  // namespace
}  // namespace velmora

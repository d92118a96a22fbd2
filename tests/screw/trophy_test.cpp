#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/lists/table_view_tm.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int64_t kHour = 3'600'000;

// Each test plays on a data folder of its own, made before the game starts: the board and the joining that an earlier
// test saved would otherwise be this one's.
struct OwnDataFolder {
  OwnDataFolder() { UseOwnDataFolder(); }
};

// The screw trophy contest in the running game at the screw home, on sheets of the test's own.
class ScrewTrophyTest : public testing::Test, OwnDataFolder {
 protected:
  ScrewTrophyTest() {
    game.EnterLobby();
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
  }

  // A contest of five days from an hour ago, on these robot names (a JSON array).
  void Start(const std::string& names) {
    SMTrophyRankConfigManager::Instance().InitConfig(MetaData{51, 51, 100},
                                                     R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 3}],
      "activityconfig": [{"Id": 3, "OpenType": [1], "OpenTypeParam": [6], "RewardGroupId": [1], "NpcGroupId": 1,
        "RankTime": [50, 80, 100], "RankPreTime": 0}],
      "robottrophy": [{"NpcGroupId": 1, "NpcRank": 50, "NpcTrophyRange": [1], "NpcTrophyWeight": [1],
        "RankTime1": 3600, "RankTime2": 3600, "RankTime3": 3600}],
      "playername": )" + names + R"(,
      "rewardstrophy": [{"Id": 1, "RewardGroupId": 1, "RewardLevel": 1, "RewardIds": [2001], "Nums": [500]}]})");
    // The contest was listed already on the shipped sheets: it reads these from the next list on.
    contest.IsInited = false;
    const int64_t now = APIManager::Instance().GetServerTime();
    ListActivity({.id = "smtrophy_test",
                  .type = contest.Guid(),
                  .endsIn = 5 * 24 * kHour,
                  .rewardsEndIn = 6 * 24 * kHour,
                  .from = now - kHour},
                 &game.Server());
    game.Step(2);
    ActivityManager::Instance().UpdateActivityState();
    ASSERT_TRUE(contest.IsOpen());
  }

  // Robots of 200, 198, ... trophies down the board, and the player between them in that place.
  void PlaceMe(int place) {
    contest.JoinActivity();
    contest.RefreshRank();
    int robot = 0;
    for (const auto& entry : contest.Record().PlayDataList().Items()) {
      if (!entry->IsMe()) entry->SetScore(200 - 2 * robot++);
    }
    contest.SetSelfScore(200 - 2 * (place - 1) + 1);
    ASSERT_EQ(contest.SelfRank(), place);
  }

  // The board opened from its entrance, with the player third among robots named Rivet, and left by one of its
  // buttons.
  void LeaveTheBoardBy(const std::string& button) {
    Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
    PlaceMe(3);
    contest.OpenFromEntrance();
    game.Tap(game.WaitFor("TrophyMain/Root/" + button));
    game.WaitForGone("TrophyMain");
  }

  static void Raise(std::string_view event) { Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(event); }
  int MyScore() const { return contest.MyEntry() ? contest.MyEntry()->Score() : -1; }

  Driver game;
  SMActivityTrophyRankManager& contest = SMActivityTrophyRankManager::Instance();
};

TEST_F(ScrewTrophyTest, EveryScrewWinEarnsATrophyButATileWinDoesNot) {
  Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
  contest.JoinActivity();
  contest.RefreshRank();
  ASSERT_EQ(MyScore(), 0);
  Raise(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  Raise(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  Raise(Game::M3GameEvent::M3_GAME_VICTORY);
  EXPECT_EQ(MyScore(), 2);
  EXPECT_TRUE(contest.isVictoryPlayAni);
}

TEST_F(ScrewTrophyTest, AnEmptyNameSheetNamesTheRobotsByTheirPlace) {
  Start("[]");
  contest.JoinActivity();
  contest.RefreshRank();
  const auto board = contest.Record().PlayDataList().Items();
  ASSERT_EQ(board.size(), 50u);
  std::set<std::string> names;
  for (const auto& row : board)
    if (!row->IsMe()) names.insert(row->PlayerName());
  EXPECT_EQ(names.size(), 49u) << "every robot has a name of its own";
  EXPECT_TRUE(names.contains("Player 2"));
  EXPECT_TRUE(names.contains("Player 50"));
}

TEST_F(ScrewTrophyTest, TheHomeQueueGrantsOneOfItsThreeWindowsADay) {
  Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
  ASSERT_TRUE(contest.CanShowUIPop()) << "not joined: the start popup";
  EXPECT_FALSE(contest.CanShowUIMain()) << "not in the pass that granted the start popup";
  EXPECT_FALSE(contest.CanShowUIRewards());
  contest.JoinActivity();
  EXPECT_FALSE(contest.CanShowUIPop());
  EXPECT_FALSE(contest.CanShowUIMain()) << "once a local day";

  game.Skip(24 * 3600);
  ActivityManager::Instance().UpdateActivityState();
  EXPECT_FALSE(contest.CanShowUIPop()) << "joined";
  EXPECT_TRUE(contest.CanShowUIMain()) << "the board, the next day";
}

// The copy of the player's row stands at the list's top or bottom edge as soon as that edge cuts the player's row of
// 118, and is hidden while the row is wholly in view.
TEST_F(ScrewTrophyTest, TheBoardPinsThePlayersRowOnceAnEdgeCutsIt) {
  Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
  enum Pin { kTop, kHidden, kBottom };
  struct Case {
    int place;
    // Scrolled so that the row reaches `beyond` past the list's top edge (1) or its bottom edge (-1); 0: as opened.
    int edge;
    float beyond;
    Pin pin;
  };
  const Case cases[] = {{1, 0, 0, kHidden},    {30, 1, 5, kTop},    {30, 1, -5, kHidden}, {30, -1, 5, kBottom},
                        {30, -1, -5, kHidden}, {50, 0, 0, kBottom}, {50, -1, -5, kHidden}};
  for (const auto& [place, edge, beyond, pin] : cases) {
    SCOPED_TRACE("place " + std::to_string(place) + ", edge " + std::to_string(edge));
    PlaceMe(place);
    ASSERT_TRUE(contest.IsShowEntrance());
    contest.OpenFromEntrance();
    const Ref<Node> list = game.WaitFor("TrophyMain/Root/Rank/e_Scroll View");
    game.Wait(1);
    const Ref<TableView_TM> table = list->Get<TableView_TM>();
    ASSERT_TRUE(table);
    const float view = table->ViewportHeight();
    if (edge != 0) {
      const float offset = edge > 0 ? (place - 1) * 118.f + beyond : place * 118.f - view - beyond;
      table->ScrollToTargetContentPos(offset, Ease::Linear, 0.1f, false);
      game.Wait(0.5);
      ASSERT_NEAR(table->Scroll().Content()->AnchoredPosition().y, std::min(offset, 50 * 118.f - view), 0.5f)
          << "place " << place;
    }
    const Ref<Node> pinned = game.Find("TrophyMain/Root")->Child("p_TrophyRankMainSelfItem");
    ASSERT_TRUE(pinned);
    const Pin seen = !pinned->ActiveSelf() ? kHidden : pinned->LocalPosition().y > 0 ? kTop : kBottom;
    EXPECT_EQ(seen, pin) << "place " << place << ", edge " << edge << ", " << beyond << " beyond";
    game.Tap("TrophyMain/Root/e_CloseBtn");
    game.WaitForGone("TrophyMain");
    game.Wait(1);
  }
}

TEST_F(ScrewTrophyTest, InTheRewardTimeTheFirstPlaceIsCollectedOnceByTapsAndTheEntryGoes) {
  Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
  contest.JoinActivity();
  contest.RefreshRank();
  contest.SetSelfScore(500);
  ASSERT_EQ(contest.SelfRank(), 1);
  game.Skip(5 * 24 * 3600);
  ASSERT_TRUE(contest.IsActivityInReward());
  ASSERT_TRUE(contest.IsShowEntrance());

  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  contest.OpenFromEntrance();
  game.Tap(game.WaitFor("TrophyRewards/e_Button"));
  game.Tap(game.WaitFor("TrophyCollect/Root/e_CollectBtn"));
  game.WaitForGone("TrophyCollect");
  game.Wait(1);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins + 500) << "the first place's row";
  EXPECT_TRUE(contest.Record().IsReceived());
  EXPECT_FALSE(contest.IsShowEntrance()) << "collected: no entry";
  EXPECT_FALSE(contest.CanShowUIRewards());
}

// A place without a reward row: the close button claims nothing and the entry still offers the final board; its
// confirmation marks the contest claimed, pays nothing and ends the entry.
TEST_F(ScrewTrophyTest, InTheRewardTimeAPlaceWithoutARewardIsConfirmedByTapsAndPaysNothing) {
  Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
  PlaceMe(2);
  ASSERT_FALSE(contest.GetRewardByRank(2)) << "only the first place is rewarded";
  game.Skip(5 * 24 * 3600);
  ASSERT_TRUE(contest.IsActivityInReward());

  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  contest.OpenFromEntrance();
  game.Tap(game.WaitFor("TrophyRewards/e_CloseBtn"));
  game.WaitForGone("TrophyRewards");
  EXPECT_FALSE(contest.Record().IsReceived()) << "closed, not confirmed";
  ASSERT_TRUE(contest.IsShowEntrance());
  game.Wait(1);

  contest.OpenFromEntrance();
  game.WaitFor("TrophyRewards/e_Button");
  EXPECT_EQ(game.TextOf("TrophyRewards/e_Button/e_Text"),
            LocalizationManager::Instance().GetLocalizedString("UI_button_confirm"));
  game.Tap("TrophyRewards/e_Button");
  game.WaitForGone("TrophyRewards");
  game.Wait(1);
  EXPECT_FALSE(game.Sees("TrophyCollect")) << "nothing to collect";
  EXPECT_TRUE(contest.Record().IsReceived());
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins);
  EXPECT_FALSE(contest.IsShowEntrance());
}

// The board's info button leaves it for the start popup.
TEST_F(ScrewTrophyTest, TheBoardsInfoButtonLeadsToTheStartPopup) {
  LeaveTheBoardBy("e_InfoBtn");
  game.WaitFor("TrophyPop/Root/e_PlayBtn");
}

// The start popup leaves by itself once the contest's time is out, and starts no level.
TEST_F(ScrewTrophyTest, TheStartPopupClosesByItselfWhenTheContestsTimeRunsOut) {
  Start(R"([{"Id": 1, "NameRobot": "Rivet"}])");
  UIManager::Instance().OpenWindow(SMUINameConst::TrophyPop);
  game.WaitFor("TrophyPop/Root/e_PlayBtn");
  game.Wait(1.5);
  EXPECT_TRUE(game.Sees("TrophyPop")) << "time is left";
  const int lives = UserData::Instance().GetRes(ResourceId::SMEnergy);
  game.Skip(5 * 24 * 3600);
  game.WaitForGone("TrophyPop", 3);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMEnergy), lives) << "no level started";
  EXPECT_TRUE(SceneFsm::Instance().IsInHome());
}

// The entrance tapped as the board's way out ends, in the frame in which it is no longer seen: the board opens anew and
// stays, and the end of the first one's way out closes nothing.
TEST_F(ScrewTrophyTest, TheBoardOpenedAgainAsItsWayOutEndsOpensAndStays) {
  LeaveTheBoardBy("e_CloseBtn");
  contest.OpenFromEntrance();
  game.WaitFor("TrophyMain/Root/e_CloseBtn");
  game.Wait(1);
  EXPECT_TRUE(game.Sees("TrophyMain/Root/e_CloseBtn")) << "the board stays open";
  game.Tap("TrophyMain/Root/e_CloseBtn");
  game.WaitForGone("TrophyMain");
}

}  // namespace
}  // namespace velmora::ScrewScripts

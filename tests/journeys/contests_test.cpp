#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <csignal>

#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/format.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "storage/records/activities/contest_records.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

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
    SkipToHourOfWeek(game, hourOfWeek);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Wait(1);
    ActivityManager::AnnounceChange();
    game.Wait(1);
  }

  void WinLevelAndGoHome() {
    WaitForBoard(game);
    SolveLevel(game);
    GoHomeAfterVictory(game);
    game.Wait(6);
  }

  // Gives the popups of the way home time to come, and closes each by its close button.
  void ClosePopups() {
    for (int i = 0; i < 16; ++i) {
      CloseWindowsBut(game);
      game.Wait(0.5);
    }
  }

  // Closes what else the way home brings until the window comes.
  // A way home can bring only so many popups: offers that come before the window take their turn first.
  void WinUntilItPopsUp(const std::string& window) {
    for (int level = 0; level < 3; ++level) {
      PlayNext();
      WinLevelAndGoHome();
      if (PopsUp(game, window)) return;
    }
    throw DriveError(window + " has not come on the way home");
  }

  // Joins the collection rank from its entry: unlimited lives, then the board, and the rules the first time.
  void JoinTheRank() {
    TapEntry("ButtonRanking");
    game.Tap("UIPopupRankingFirst/ReplayButton", Driver::kPatience);
    game.Tap("CommonGetReward/Button", Driver::kPatience);
    game.WaitFor("UIPopupRankingMain", Driver::kPatience);
    EXPECT_GT(UserData::Instance().GetRes(ResourceId::Infinity_Energy), 0);
    game.Tap("UIRankingHelp/Button", Driver::kPatience);
    game.Tap("UIPopupRankingMain/CloseButton");
    game.WaitForGone("UIPopupRankingMain");
    ClosePopups();
  }

  // Wins the coin and key levels, which no contest counts, until a plain level has begun.
  void SkipBonusLevels() {
    game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
    while (LevelDataModel::Instance().IsCollectReward) {
      WinLevelAndGoHome();
      ClosePopups();
      PlayNext();
    }
  }

  // From the lobby into the next level by its Play button, once what the way home brought is closed.
  void PlayNext() {
    if (!game.StepUntil([&] { return game.CanTap("MainGroup/Play") || (CloseWindowsBut(game), false); })) {
      try {
        game.Tap("MainGroup/Play", 0.1);
      } catch (const DriveError& error) {
        ADD_FAILURE() << error.what() << "\n" << game.Dump();
      }
    }
    PlayNextLevel(game);
  }

  // Taps a contest's entry on the left side bar, scrolling the bar down to it as a player would when it has more
  // entries than fit.
  void TapEntry(std::string_view entry) {
    constexpr auto kDown = "LeftGroup/Arrow/RightGroupToBottomButton";
    game.WaitFor(entry, Driver::kPatience);
    for (int scrolls = 0; !game.CanTap(entry) && scrolls < 8; ++scrolls) {
      game.Tap(kDown);
      game.Wait(0.6);
    }
    game.Tap(entry);
  }

  // From the home to the trophy race's board: its entry opens the invitation first, and once that is closed, the board.
  void OpenTheTrophyBoard() {
    TapEntry("UIPopupTrophy");
    game.WaitFor("TrophyPop/e_PlayBtn");
    game.Tap("TrophyPop/e_CloseBtn");
    game.WaitForGone("TrophyPop");
    ClosePopups();
    TapEntry("UIPopupTrophy");
    game.WaitFor("TrophyMain/e_CloseBtn");
  }

  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
};

TEST_F(Contests, TheTrophyRaceJoinsCountsAWinAndPaysThePlaceOnce) {
  auto& contest = ActivityTrophyRankManager::Instance();
  EnterAt(2);
  ASSERT_TRUE(contest.IsShowEntrance());
  TapEntry("UIPopupTrophy");
  game.WaitFor("TrophyPop/e_PlayBtn");
  EXPECT_TRUE(contest.IsJoined()) << "seeing the invitation joins";
  EXPECT_EQ(contest.Record().PlayDataList().Count(), 50);

  game.Tap("TrophyPop/e_PlayBtn");
  WinLevelAndGoHome();
  EXPECT_EQ(contest.MyEntry()->Score(), 1);
  EXPECT_FALSE(contest.isVictoryPlayAni) << "the entrance has celebrated on the way home";

  // Other offers may fill the way home; the entrance leads to the board.
  ClosePopups();
  TapEntry("UIPopupTrophy");
  game.WaitFor("TrophyMain/e_CloseBtn");
  EXPECT_TRUE(game.Sees("TrophyMain/=You"));
  game.Tap("TrophyMain/e_CloseBtn");
  game.WaitForGone("TrophyMain");

  contest.SetSelfScore(5000);
  SkipTo(121);
  ASSERT_TRUE(contest.IsActivityInReward());
  ASSERT_EQ(contest.SelfRank(), 1);
  const int coins = Coins();
  TapEntry("UIPopupTrophy");
  game.Tap("TrophyRewards/e_Button", Driver::kPatience);
  game.Tap("TrophyCollect/e_CollectBtn", Driver::kPatience);
  game.WaitForGone("TrophyCollect");
  game.Wait(3);
  const int paid = contest.RewardsOfRank(1)->front().count;
  EXPECT_EQ(Coins(), coins + paid);
  EXPECT_TRUE(contest.Record().IsReceived());
  EXPECT_FALSE(game.Sees("UIPopupTrophy"));
}

// Left open while the race ends, the invitation, whose play would lead nowhere, leaves; the board says that the race
// has ended, and leaves once the next race starts.
TEST_F(Contests, TheTrophyRacesWindowsLeftOpenFollowTheRaceAcrossItsEnd) {
  auto& contest = ActivityTrophyRankManager::Instance();
  EnterAt(2);
  OpenTheTrophyBoard();
  SkipTo(140);
  ASSERT_FALSE(contest.IsActivityOpened());
  EXPECT_EQ(game.TextOf("TrophyMain/Root/Time/e_TimeText"), "Ended");
  SkipTo(2);
  ASSERT_TRUE(contest.IsActivityOpened());
  EXPECT_FALSE(game.Sees("TrophyMain"));

  // Nor does it stay when the clock leaps from one race into the next.
  ClosePopups();
  OpenTheTrophyBoard();
  SkipTo(2);
  EXPECT_FALSE(game.Sees("TrophyMain"));

  ClosePopups();
  TapEntry("UIPopupTrophy");
  game.WaitFor("TrophyPop/e_PlayBtn");
  SkipTo(140);
  EXPECT_FALSE(game.Sees("TrophyPop"));
  EXPECT_NE(SceneFsm::Instance().GetCurrSceneType(), StatusType::Transition);
  EXPECT_NE(SceneFsm::Instance().GetCurrSceneType(), StatusType::Game);
}

TEST_F(Contests, TheTrophyRacesDailyPopupJoinsOnceADay) {
  auto& contest = ActivityTrophyRankManager::Instance();
  EnterAt(2);
  ASSERT_FALSE(contest.IsJoined());
  // A way home brings the invitation, which joins by being seen.
  WinUntilItPopsUp("TrophyPop");
  EXPECT_TRUE(contest.IsJoined());
  game.Tap("TrophyPop/e_CloseBtn");
  game.WaitForGone("TrophyPop");
  ClosePopups();

  // The same day it does not come again.
  PlayNext();
  WinLevelAndGoHome();
  ClosePopups();
  EXPECT_FALSE(game.Sees("TrophyMain"));
  EXPECT_FALSE(game.Sees("TrophyPop"));
}

TEST_F(Contests, TheBullsEyeScoresItsStreakWarnsBeforeAQuitAndPaysThePlaceOnce) {
  auto& contest = ActivityBullsEyeManager::Instance();
  constexpr auto kTip = "ArcheryTips/BG/e_Count";
  EnterAt(26);
  ASSERT_TRUE(contest.IsActive()) << "the contest's files have come with the list";
  TapEntry("ArcheryInlet");
  game.Tap("ArcheryPop/e_PlayBtn", Driver::kPatience);
  // The level's start joins and says what its win scores: x1, then x2 after that win.
  SkipBonusLevels();
  game.WaitFor(kTip, Driver::kPatience);
  EXPECT_EQ(game.TextOf(kTip), "1");
  EXPECT_TRUE(contest.IsJoinGame());
  WinLevelAndGoHome();
  EXPECT_EQ(contest.Score(), 1);
  ClosePopups();
  PlayNext();
  SkipBonusLevels();
  game.WaitFor(kTip, Driver::kPatience);
  EXPECT_EQ(game.TextOf(kTip), "2");
  game.WaitForGone("ArcheryTips", Driver::kPatience);

  // Leaving warns what the streak is worth; giving up goes on to the level's own failure window.
  game.Tap("StopButton", Driver::kPatience);
  game.Tap("UIPopupPause/ButtonHome");
  game.Tap("ArcheryPopup/e_GiveBtn", Driver::kPatience);
  game.WaitFor("UIGameFailed", Driver::kPatience);
  game.Tap("UIGameFailed/ExitButton");
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  EXPECT_EQ(contest.GetThisLelveScore(), 1) << "the loss has broken the streak";

  // The end: the final board, its claim and the chest, paid once.
  contest.DebugScore = 5000;
  contest.SetScore();
  SkipTo(145);
  ASSERT_TRUE(contest.IsActivityInReward());
  ASSERT_EQ(contest.Rank(), 1);
  const int coins = Coins();
  ClosePopups();
  TapEntry("ArcheryInlet/e_CollectBtn");
  game.Tap("ArcheryRewards/e_Button", Driver::kPatience);
  game.Tap("ArcheryCollect/e_CollectBtn", Driver::kPatience);
  game.WaitForGone("ArcheryCollect");
  game.Wait(3);
  const ResList paid = contest.RewardsOfRank(1).value();
  EXPECT_EQ(Coins(), coins + paid.front().count);
  EXPECT_FALSE(contest.IsActive());
  EXPECT_FALSE(game.Sees("ArcheryInlet"));
}

TEST_F(Contests, TheCollectionRankCountsItsColourAndPaysTheEndOnce) {
  auto& contest = ActivityRankManager::Instance();
  EnterAt(50, 24);
  ASSERT_TRUE(contest.IsRankEnable()) << "the contest's files have come with the list";
  JoinTheRank();

  // Each triple of the contest's colour flies its points; the way home flies the level's sum onto the entry.
  const std::string points = "=+" + std::to_string(contest.GetCollectScore());
  bool flewInLevel = false, flewHome = false;
  game.AfterEachFrame([&] {
    flewInLevel |= game.Sees("FlyGameScore/" + points);
    flewHome |= game.Sees("ButtonRanking/FlyGameScore");
  });
  PlayNext();
  SkipBonusLevels();
  SolveLevel(game);
  const int scored = LevelDataModel::Instance().LevelRuntime->RankScore;
  game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
  ASSERT_GT(scored, 0) << "the level holds tiles of the colour";
  game.StepUntil([&] { return flewHome; });
  game.AfterEachFrame({});
  EXPECT_TRUE(flewInLevel);
  EXPECT_TRUE(flewHome);
  EXPECT_EQ(contest.RankDataStorange().TotalScore(), static_cast<uint64_t>(scored));

  // Past the contest's own length the way home shows the end, which pays once.
  ClosePopups();
  game.Skip(contest.CurrentCommon()->ChallengeDuration + 60.0);
  const int coins = Coins();
  PlayNext();
  WinLevelAndGoHome();
  ASSERT_TRUE(PopsUp(game, "UIPopupRankingMain"));
  game.Tap("CommonGetReward/Button", Driver::kPatience);
  game.Wait(3);
  const ResList paid = contest.GetResDatas();
  ASSERT_FALSE(paid.empty());
  EXPECT_TRUE(contest.RankDataStorange().HasRankReward());
  const int coinsPaid = paid.front().id == ResourceId::Coin ? paid.front().count : 0;
  EXPECT_GE(Coins(), coins + coinsPaid);
  const int afterClaim = Coins();
  ClosePopups();
  EXPECT_EQ(Coins(), afterClaim) << "paid once";
  EXPECT_FALSE(game.Sees("ButtonRanking"));
}

// The collection rank's invitation left open while the contest ends says so and offers no joining, and leaves once the
// next run starts, whether the clock comes to it by the end or leaps into it.
TEST_F(Contests, TheCollectionRanksInvitationLeftOpenFollowsTheContestAcrossItsEnd) {
  constexpr auto kJoin = "UIPopupRankingFirst/ReplayButton";
  auto& contest = ActivityRankManager::Instance();
  EnterAt(50, 24);
  ASSERT_TRUE(contest.IsRankEnable());
  TapEntry("ButtonRanking");
  game.WaitFor(kJoin, Driver::kPatience);
  SkipTo(170);
  ASSERT_LE(contest.GetActivityLeftTime(), 0);
  EXPECT_EQ(game.TextOf("UIPopupRankingFirst/TimeGroup/TextTime"), "Ended");
  EXPECT_FALSE(game.CanTap(kJoin));
  SkipTo(50);
  ASSERT_GT(contest.GetActivityLeftTime(), 0);
  EXPECT_FALSE(game.Sees("UIPopupRankingFirst"));

  ClosePopups();
  TapEntry("ButtonRanking");
  game.WaitFor(kJoin, Driver::kPatience);
  SkipTo(50);
  EXPECT_FALSE(game.Sees("UIPopupRankingFirst"));
}

// The collection rank's record as a kill must not change it: when the player joined and what they scored, and who
// the robots are.
std::string Board() {
  const StorageRankData& record = ActivityRankManager::Instance().RankDataStorange();
  std::vector<std::string> players;
  for (const auto& player : record.PlayerList())
    players.push_back(fmt::format("{} {} {}", player->NpcID(), player->PlayerName(), player->IsMe() ? "me" : ""));
  std::ranges::sort(players);
  return fmt::format("joined {} scored {} {}", record.JoinTime(), record.TotalScore(), fmt::join(players, ", "));
}

TEST_F(Contests, ALostLevelWithCollectionPointsShowsTheRanksFailureWindow) {
  auto& contest = ActivityRankManager::Instance();
  EnterAt(50, 24);
  ASSERT_TRUE(contest.IsRankEnable());
  JoinTheRank();
  PlayNext();
  SkipBonusLevels();
  // As a triple of the contest's colour would have scored.
  LevelDataModel::Instance().LevelRuntime->RankScore = contest.GetCollectScore();
  LoseLevel(game);
  game.Tap("UIRevive/GroupButton/ButtonClose", Driver::kPatience);
  // It tells what the loss costs, and goes on to the level's own failure window.
  game.WaitFor("UIRankingFailed", Driver::kPatience);
  EXPECT_EQ(game.TextOf("UIRankingFailed/BG/Text"), FormatValue(contest.GetCollectScore(), "N0"));
  game.Tap("UIRankingFailed/ExitButton");
  game.Tap("UIGameFailed/ExitButton", Driver::kPatience);
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  EXPECT_EQ(contest.RankDataStorange().TotalScore(), 0u) << "a loss keeps none of the level's points";
}

TEST(ContestKill, TheCollectionRankKeepsItsBoardScoreAndScheduleThroughAKill) {
  const auto data = TestFolder() / "data";
  const auto playAndDie = [&] {
    Driver game({.data = data});
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(24);
    SkipToHourOfWeek(game, 50);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.WaitUntil("the contest", [] { return ActivityRankManager::Instance().IsRankEnable(); });
    auto& contest = ActivityRankManager::Instance();
    contest.JoinRank();
    contest.AddScore(7);
    Files::Write(data / "board.txt", Board());
    game.WaitForTheSave();
    game.NoteTheTime();
    std::raise(SIGKILL);
  };
  ASSERT_EXIT(playAndDie(), testing::KilledBySignal(SIGKILL), "");

  Driver game({.data = data});
  game.EnterLobby();
  game.WaitUntil("the contest", [] { return ActivityRankManager::Instance().IsRankEnable(); });
  EXPECT_EQ(Board(), Files::Read(data / "board.txt"));
  EXPECT_TRUE(ActivityRankManager::Instance().IsInRankPk());
}

}  // namespace
}  // namespace velmora

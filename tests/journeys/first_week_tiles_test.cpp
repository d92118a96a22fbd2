#include <gtest/gtest.h>

#include <string>

#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/lobby.h"
#include "drive/tile_play.h"
#include "game/tile/screens/base/level_screens.h"
#include "journeys/newcomer.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "storage/records/activities/contest_records.h"

// The first week goes on where its first days left the player: the tile activities of later levels, each joined,
// played and claimed, on the same data folder, the same server and the same running total.
namespace velmora {
namespace {

constexpr auto kFirstDays = "FirstWeek.FromTheTermsThroughEveryGameAndActivity";

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }
ActivityBullsEyeManager& BullsEye() { return ActivityBullsEyeManager::Instance(); }
ActivityRankManager& Rank() { return ActivityRankManager::Instance(); }
ActivityWinStreakManager& Streak() { return ActivityWinStreakManager::Instance(); }

class FirstWeekTiles : public Newcomer {
 protected:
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

  // The rank's entry: its first window's Play gives unlimited lives, then its board and, the first time, its rules.
  void JoinTheRank() {
    TapSideEntry(Game(), "ButtonRanking");
    Game().Tap("UIPopupRankingFirst/ReplayButton", Driver::kPatience);
    Game().Tap("CommonGetReward/Button", Driver::kPatience);
    Game().WaitFor("UIPopupRankingMain", Driver::kPatience);
    Game().Tap("UIRankingHelp/Button", Driver::kPatience);
    Game().Tap("UIPopupRankingMain/CloseButton");
    Game().WaitForGone("UIPopupRankingMain");
    EXPECT_TRUE(Rank().IsInRankPk());
  }

  // The win streak's entry leads to its waiting window, whose Continue gathers a hundred players; the map follows.
  void JoinTheWinStreak() {
    TapSideEntry(Game(), "UIPopupWinStreak");
    Game().Tap("UITileWinStreak/ContinueButton", Driver::kPatience);
    Game().WaitFor("UITileWinStreakMatch");
    Game().Tap("UITileWinStreakMatch/ButtonClose", Driver::kPatience);
    Game().Tap("UITileWinStreakMain/CloseBtn", Driver::kPatience);
    Game().WaitForGone("UITileWinStreakMain");
    EXPECT_TRUE(Streak().IsInChallenge());
  }

  // What the contests of this stage say they have paid.
  void BookContests() {
    StorageWinStreakActivity& streak = Streak().StorageWinStreak();
    if (streak.ChallengeResult() && streak.Level() == ActivityWinStreakManager::MaxLevel)
      _ledger.BookOnce({ResData(Streak().RewardId(), Streak().RewardCount())}, Streak().ActivityId + "'s share");
    if (Rank().RankDataStorange().HasRankReward())
      _ledger.BookOnce(Rank().GetResDatas(), Rank().ActivityId + "'s place");
  }

  void CheckTheStage(std::string_view where) {
    BookContests();
    CheckTheWeek(where);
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
        CheckTheStage("after the bull's-eye");

        // Past twenty levels: the collection rank and the win streak count the same seven wins in a row.
        const bool listed = Game().StepUntil([] { return Rank().IsRankEnable(); }, 3 * Driver::kPatience);
        ASSERT_TRUE(listed) << "rank " << Rank().ActivityId << " opened " << Rank().IsActivityOpened() << " files "
                            << ActivityManager::Instance().IsActivityResourcesDownloaded(Rank().ActivityId)
                            << " common " << (Rank().CurrentCommon() != nullptr) << " passed "
                            << LevelScreens::PassedLevelCount();
        JoinTheRank();
        JoinTheWinStreak();
        PlayLevelsUpTo(_level + ActivityWinStreakManager::MaxLevel - 1);
        EXPECT_TRUE(Streak().StorageWinStreak().ChallengeResult()) << "seven wins in a row";
        EXPECT_GT(Rank().RankDataStorange().TotalScore(), 0u);
        Shot("contests");
        CheckTheStage("after the contests' wins");
        // Past the rank's own time, into the next week: the next way home settles the rank.
        Game().Skip(Rank().CurrentCommon()->ChallengeDuration + 60.0);
        Quit();
      }))
    return;

  // The next week: the rank's end on the way home, and each dungeon's first level once thirty levels are passed.
  if (!GetParam().offline && !Start("last", [&] {
        Relaunch();
        PlayLevelsUpTo(_level);
        // The final board pays as it opens, on the way home or else from the entry.
        if (!Rank().RankDataStorange().HasRankReward()) {
          TapSideEntry(Game(), "ButtonRanking");
          Game().Tap("CommonGetReward/Button", Driver::kPatience);
          Game().Tap("UIPopupRankingMain/CloseButton", Driver::kPatience);
          Game().WaitForGone("UIPopupRankingMain");
        }
        EXPECT_TRUE(Rank().RankDataStorange().HasRankReward());
        CheckTheStage("after the rank's end");
        // The level that the entry names opens it, once the one before is won.
        const std::string opensAt = ActivityDungeonManager::Flower().GetOpenLevel();
        ASSERT_FALSE(opensAt.empty()) << "the dungeon's entry shows before it opens";
        PlayLevelsUpTo(std::stoi(opensAt) - 1);
        CheckTheStage("at thirty levels");
        for (const Dungeon dungeon : {Dungeon::Flower, Dungeon::Paris}) {
          OpenTheDungeonsMap(dungeon);
          StartTheDungeonsLevel(dungeon);
          WinTheDungeonsLevel(dungeon);
        }
        CheckTheStage("after the dungeons");
        Quit();
      }))
    return;
  if (!HasFailure()) KeepForALaterStage();
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekTiles, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

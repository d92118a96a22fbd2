#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/screw_play.h"
#include "drive/tile_play.h"
#include "journeys/sand_steps.h"
#include "journeys/week_steps.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "storage/records/activities/contest_records.h"

// A newcomer's first week, by taps alone: the tile game's first levels, then each game as it opens, the activities
// that the server schedules, the shops, through restarts and a change of language, on the server's clock.
namespace velmora {
namespace {

class FirstWeek : public WeekSteps {};

int ClaimableFreeRewards(PassActivity& pass) {
  return static_cast<int>(std::ranges::count_if(pass.GetRewardList(), [&](const auto& row) {
    return pass.Model().GetFreeRewardState(row->Id) == RewardState::Claimable;
  }));
}

TEST_P(FirstWeek, FromTheTermsThroughEveryGameAndActivity) {
  if (!Start("first", [&] {
        PlayTheFirstLevel();
        PlayLevelsUpTo(8, [&](int level) {
          if (level == 8) LoseAndRevive(/*isLesson=*/true);
        });
        CheckTheWeek("after the first start");
        Quit();
      }))
    return;

  if (!Start("second", [&] {
        Relaunch();
        PlayLevelsUpTo(12, {}, [&](int level) {
          if (level == 12) DoubleTheWinByAVideo();
        });
        BuyCoins();
        GoToTheScrewHome();
        Shot("screw-home");
        WinAScrewLevel();
        LoseAndReviveAScrewLevel();
        Shot("screw-revived");
        // The same taps that filled the spare holes clear the board once the revive has added two.
        const int revived = PlayingScrewLevel();
        EXPECT_FALSE(LoseScrewLevel(Game()));
        Game().WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
        EXPECT_TRUE(LivesAfter(_screwLives, LifeBackForTheScrewWin())) << "the revived screw level won";
        // A level left unfinished keeps the life that it took, if it took one.
        const LivesSeen lives = SeeLives(LivesOf::Screws);
        const bool ledOn = InTheFirstScrewLevels();
        LeaveTheScrewVictory(revived);
        EnterTheNextScrewLevel();
        LeaveScrewLevelForHome(Game());
        Game().WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
        EXPECT_TRUE(LivesAfter(lives, ledOn ? 0 : -1)) << "a screw level left";
        // The pass counts the wins from its level on, and the treasure the wins once it is joined: enough of them for
        // two of the pass's rewards waiting, one to claim now and one left for its time of rewards, and for the
        // treasure's first layer. The pass that pops up on the way home may have claimed its first reward already, by
        // its guide, and the shovels that a win brings follow a row that the treasure draws at random for its run.
        if (!GetParam().offline) {
          PassActivity& pass = ScrewScripts::ScrewPass();
          JoinTheScrewSandTreasure();
          for (int wins = 0; ClaimableFreeRewards(pass) < 2 ||
                             ScrewSand().StorageSandyTreasure().ShovelNum() < ShovelsForTheLayer(ScrewSand(), 0);
               ++wins) {
            ASSERT_LT(wins, 6) << "screw wins for the pass and the treasure";
            WinAScrewLevel();
          }
          EnterTheNextScrewLevel();
          LeaveScrewLevelForHome(Game());
          Game().WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
          DigTheScrewSandTreasure();
          // One reward is left for the pass's time of rewards, after its season.
          ClaimThePassesFreeRewards(ScrewScripts::kScrewPass, true, 1);
        }
        BuyScrewCoins();
        if (!GetParam().offline) BuyTheCentrePack(ScrewScripts::SMActivityThreeGiftPackManager::Instance(), true);
        GoToTheTileHome();
        CheckTheWeek("after the screw levels");
        Quit();
      }))
    return;

  if (!Start("third", [&] {
        Relaunch();
        ChangeTheLanguage();
        GoToThe3DLobby();
        Shot("3d-lobby");
        WinA3DLevel();
        LoseAndReviveA3DLevel();
        Shot("3d-won");
        // The pass is a season that the server lists.
        if (!GetParam().offline) {
          FollowThe3DGuides();
          BuyTheGoldPass();
          FollowThe3DGuides();
        }
        Buy3DCash();
        GoToTheTileHome();
        CheckTheWeek("after the 3D levels");
        // Half a day on, the next day's contests and ladders open.
        Game().Skip(Hours(13));
        Quit();
      }))
    return;

  if (!GetParam().offline && !Start("activities", [&] {
        Relaunch();
        Shot("activities");
        JoinTheLadder(kBalloonLadder);
        // The baskets fill by wins, the ladder climbs by wins in a row: three levels, and what they pay is claimed on
        // the way home.
        ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
        ASSERT_TRUE(baskets.IsOpened());
        const int picked = baskets.PassCount();
        const int layer = StreakLadderActivity::Of(kBalloonLadder).Rules().GetCurLayerNum();
        PlayLevelsUpTo(_level + 2);
        EXPECT_EQ(StreakLadderActivity::Of(kBalloonLadder).Rules().GetCurLayerNum(), layer + 3);
        EXPECT_GT(baskets.PassCount(), picked);
        Shot("activities-played");
        CheckTheWeek("after the ladder and the baskets");
        PassPopups(Game());
        for (const PassTraits* pass : {&kBattlePass, &kBattleCatPass}) ClaimThePassesFreeRewards(*pass, false, 1);
        for (EndlessLineOffer* line : {&EndlessLineOffer::Sea(), &EndlessLineOffer::Music()}) ClaimAnEndlessStep(*line);
        ClaimATreasureStep();
        // The treasure shows what its box held as its window closes.
        PassPopups(Game());
        for (ActivityThreeGiftPackManager* packs :
             {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()})
          BuyTheCentrePack(*packs);
        CheckTheWeek("after the passes and the offers");
        // To the ladder's end and into its time of rewards.
        Game().Skip(Hours(100));
        Quit();
      }))
    return;

  if (!GetParam().offline && !Start("contest", [&] {
        Relaunch();
        // The trophy race's invitation joined as it was seen on a way home; its entry now leads to the board, and a
        // win counts there.
        ActivityTrophyRankManager& race = ActivityTrophyRankManager::Instance();
        TapSideEntry(Game(), "UIPopupTrophy");
        Game().WaitUntil("the race's invitation or board", [&] {
          return Game().CanTap("TrophyPop/e_PlayBtn") || Game().CanTap("TrophyMain/e_CloseBtn");
        });
        Shot("contest");
        EXPECT_TRUE(race.IsJoined());
        const int score = race.MyEntry()->Score();
        if (Game().CanTap("TrophyPop/e_PlayBtn")) {
          Game().Tap("TrophyPop/e_PlayBtn");
        } else {
          Game().Tap("TrophyMain/e_CloseBtn");
          Game().WaitForGone("TrophyMain");
          PassPopups(Game());
          PlayNextLevel(Game());
        }
        WaitForBoard(Game());
        PlayLevel(Game());
        GoHomeAfterVictory(Game(), [&] { BookWinnings(_level); });
        EXPECT_GT(race.MyEntry()->Score(), score);
        CheckTheWeek("after the race's level");
        // The seasons of the tile game's and the screw game's passes are over: their times of rewards hand out what
        // was left.
        PassPopups(Game());
        ClaimWhatThePassLeft(kBattlePass);
        GoToTheScrewHome();
        ClaimWhatThePassLeft(ScrewScripts::kScrewPass, true);
        GoToTheTileHome();
        CheckTheWeek("after the passes' times of rewards");
        // Past the race's end, into its time of rewards.
        Game().Skip(Hours(20));
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    if (!GetParam().offline) CollectTheTrophyPrize(ActivityTrophyRankManager::Instance(), false);
    CheckTheWeek("at the end of the week");
    Quit();
  });
  if (!HasFailure()) KeepForALaterStage();
}

INSTANTIATE_TEST_SUITE_P(, FirstWeek, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/screw_play.h"
#include "journeys/week_steps.h"
#include "liveops/battle_pass/pass_activity.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/pass_records.h"

// The screw game of the second week: the pass's next season, won up to its first chest, and the next trophy race,
// joined in its last hour and raced to a place with a prize.
namespace velmora {
namespace {

constexpr auto kModes = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";
constexpr auto kRaceEntry = "LeftContent/UIPopupTrophy";

ScrewScripts::SMActivityTrophyRankManager& ScrewRace() { return ScrewScripts::SMActivityTrophyRankManager::Instance(); }

// The first row of the pass that pays a chest.
int FirstChestRow() {
  for (const auto& row : ScrewScripts::ScrewPass().GetRewardList()) {
    if (row->FreeChestIconId > 0) return row->Id;
  }
  return 0;
}

class FirstWeekScrew : public WeekSteps {};

TEST_P(FirstWeekScrew, ThePassesFirstChestAndAPrizeOfTheNextRace) {
  ASSERT_TRUE(GoOnFrom(kModes)) << "this goes on from " << kModes << ", which ctest runs first";

  // The race is met in its last hour: its invitation joins, and each win there earns a trophy before the robots,
  // who began with the player, have run far. The same wins climb the pass to its first chest.
  if (!Start("race and pass", [&] {
        ScrewScripts::SMActivityTrophyRankManager& race = ScrewRace();
        PassActivity& pass = ScrewScripts::ScrewPass();
        Relaunch();
        ASSERT_TRUE(UntilListed([&] { return race.IsActivityOpened() && pass.IsActivityOpened(); }));
        ASSERT_FALSE(race.IsJoined()) << "the second race is new";
        ASSERT_GT(pass.GetActivityLeftTime(), race.GetActivityLeftTime()) << "the pass outlasts the race";
        Game().Skip(static_cast<double>(race.GetActivityLeftTime()) / 1000 - Hours(1));
        Quit();
      }))
    return;

  if (!Start("wins", [&] {
        ScrewScripts::SMActivityTrophyRankManager& race = ScrewRace();
        PassActivity& pass = ScrewScripts::ScrewPass();
        Relaunch();
        GoToTheScrewHome();
        const int chest = FirstChestRow();
        ASSERT_GT(chest, 0);
        OpenFromTheScrewHome(kRaceEntry, [&] { return race.IsJoined(); });
        Game().Wait(0.5);
        Shot("screw-race-joined");
        CloseWindowsBut(Game());
        int wins = 0;
        for (; pass.Model().GetFreeRewardState(chest) != RewardState::Claimable; ++wins) {
          ASSERT_LT(wins, 16) << "screw wins for the pass's first chest";
          WinAScrewLevel();
        }
        ASSERT_TRUE(race.MyEntry());
        EXPECT_EQ(race.MyEntry()->Score(), wins) << "a trophy a win";
        EnterTheNextScrewLevel();
        LeaveScrewLevelForHome(Game());
        Game().WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
        ClaimThePassesFreeRewards(ScrewScripts::kScrewPass, true);
        EXPECT_EQ(pass.Model().GetFreeRewardState(chest), RewardState::Received);
        GoToTheTileHome();
        CheckTheWeek("after the screw pass's first chest");
        SkipPast(static_cast<int64_t>(race.EndTime), 1);
        Quit();
      }))
    return;

  Start("race prize", [&] {
    ScrewScripts::SMActivityTrophyRankManager& race = ScrewRace();
    Relaunch();
    GoToTheScrewHome();
    const auto prize = race.RewardsOfRank(race.SelfRank());
    ASSERT_TRUE(prize && !prize->empty()) << "place " << race.SelfRank();
    CollectTheTrophyPrize(race, true);
    GoToTheTileHome();
    CheckTheWeek("after the second screw race's prize");
    Quit();
  });
}

// Offline neither the pass nor the race is listed.
INSTANTIATE_TEST_SUITE_P(, FirstWeekScrew, testing::Values(Network{"WithTheServer", false}), NetworkName);

}  // namespace
}  // namespace velmora

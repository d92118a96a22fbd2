#include <gtest/gtest.h>

#include <string>

#include "drive/driver.h"
#include "drive/lobby.h"
#include "journeys/week_steps.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "storage/records/activities/contest_records.h"

// The airship race of the third week after its first round, on the data folder that the race's first round left: its
// later rounds, each started by a win and raced to the flag, their places collected, until the race is over for the
// player; then the flower dungeon's last level before its first box, started in the dungeon's last hour and won after
// its end, pays the box in its reward time.
namespace velmora {
namespace {

constexpr auto kFirstRound = "FirstWeekEnds.TheCollectionRoomAndTheAirshipRace";
// The rounds that the race's table offers.
constexpr int kRounds = 3;

class FirstWeekRounds : public WeekSteps {
 protected:
  // A prepared round: the entry shows its notice, which is closed, and the next normal win starts the round without
  // moving an airship.
  void StartTheNextRound() {
    const int round = Race().Round();
    ASSERT_EQ(Race().CurRoundState(), AirshipRoundState::Prepare) << "round " << round;
    TapSideEntry(Game(), kRaceEntry);
    Game().WaitFor(kRacePlay, Driver::kPatience);
    Shot(fmt::format("race-round-{}-prepared", round));
    Game().Tap("AirshipRacePop/e_CloseBtn");
    Game().WaitForGone("AirshipRacePop");
    PlayLevelsUpTo(_level);
    EXPECT_EQ(Race().CurRoundState(), AirshipRoundState::Start) << "round " << round;
    EXPECT_EQ(Race().Model()->Me()->Pos(), 0) << "the win that starts a round moves no airship";
  }
};

TEST_P(FirstWeekRounds, TheAirshipRacesLaterRoundsAndTheFlowerDungeonsEnd) {
  ASSERT_TRUE(GoOnFrom(kFirstRound)) << "this goes on from " << kFirstRound << ", which ctest runs first";

  if (GetParam().offline) {
    Start("last", [&] {
      Relaunch();
      for (const char* entry : {kRaceEntry, "UIPopupFlowerDungeon"}) EXPECT_FALSE(Game().Sees(entry)) << entry;
      PlayLevelsUpTo(_level);
      CheckTheWeek("offline, at the end");
      Quit();
    });
    return;
  }

  if (!Start("later rounds", [&] {
        Relaunch();
        const bool listed = UntilListed([] { return Race().IsActive(); });
        ASSERT_TRUE(listed) << "the race runs on";
        ASSERT_EQ(Race().Round(), 2);
        while (!HasFailure() && !Race().StorageAirshipRace().ActivityEnd()) {
          const int round = Race().Round();
          ASSERT_LE(round, kRounds) << "rounds of the race";
          StartTheNextRound();
          RaceToTheFlag();
          CheckTheWeek(fmt::format("after the race's round {}", round));
        }
        EXPECT_EQ(Race().Round(), kRounds);
        // Over for the player, the race leaves the side bar.
        Game().WaitUntil("the race's entry to go", [&] { return !Game().Sees(kRaceEntry); });
        EXPECT_FALSE(Race().IsActive());
        Game().Skip(static_cast<double>(ActivityDungeonManager::Flower().GetActivityLeftTime()) / 1000 - Hours(1));
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    WinTheLevelBeforeTheBoxAcrossTheEnd(Dungeon::Flower);
    CheckTheWeek("after the flower dungeon's box");
    Quit();
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekRounds, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

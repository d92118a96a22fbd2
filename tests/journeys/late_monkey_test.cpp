#include <gtest/gtest.h>

#include <string_view>

#include "drive/driver.h"
#include "drive/monkey.h"
#include "journeys/newcomer.h"

// The monkey plays on from the saved games that the first week's journeys leave, each mode in turn: a player of a
// week, with its rooms, its levels and its activities, meets what a new one never does. A failure repeats from the
// kept stage (VELMORA_JOURNEY_STAGES, see stages.h) with: velmora-drive --data STAGE/data --seed 7 monkey --mode MODE
namespace velmora {
namespace {

constexpr auto kTheWeeksEnd = "FirstWeekEnds.TheCollectionRoomAndTheAirshipRace";
constexpr auto kTheModesLaterDays = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";
constexpr int kSeed = 7;
constexpr int kFramesEach = 15000;

class LateMonkey : public Newcomer {
 protected:
  void PlayOnFrom(std::string_view earlier, std::initializer_list<MonkeyMode> modes) {
    ASSERT_TRUE(GoOnFrom(earlier)) << "this goes on from " << earlier << ", which ctest runs first";
    Start("last", [&] {
      Relaunch();
      for (const MonkeyMode mode : modes) {
        Monkey monkey(Game(), kSeed, mode);
        EXPECT_EQ(monkey.PlayOn(kFramesEach).value_or(""), "") << static_cast<int>(mode) << ": " << monkey.Summary();
      }
    });
  }
};

TEST_P(LateMonkey, PlaysTheTilesAndTheCareOnFromTheFirstWeeksEnd) {
  PlayOnFrom(kTheWeeksEnd, {MonkeyMode::Tile, MonkeyMode::Care});
}

TEST_P(LateMonkey, PlaysTheScrewsAndThe3DOnFromTheirLaterDays) {
  PlayOnFrom(kTheModesLaterDays, {MonkeyMode::Screw, MonkeyMode::TripleMatch});
}

INSTANTIATE_TEST_SUITE_P(, LateMonkey, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

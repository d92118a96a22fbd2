#include "drive/kills.h"

#include <gtest/gtest.h>

#include "engine/data/preferences_batch.h"
#include "support/engine_test.h"

namespace velmora {

// A failure repeats with: velmora-drive --seed N kills --kills K
TEST(Kills, EachStartAfterAKillFindsThePlayAndThePurchases) {
  constexpr int kKills = 10;
  const KillReport report = KillAndRestart({.data = TestFolder() / "kills", .seed = 1}, kKills);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_EQ(report.kills, kKills);
  EXPECT_GT(report.restarts, kKills / 2);
  EXPECT_GT(report.purchasesCharged, 0);
  EXPECT_EQ(report.purchasesBooked, report.purchasesCharged);
}

// The same in each mode's play and shop, shortly: velmora-drive kills --mode MODE makes as many as asked. Each mode
// has a seed whose five lives come home to buy at least once: a mode's play keeps the monkey in its levels for most of
// a short life.
struct ModeKills {
  MonkeyMode mode;
  const char* name;
  int64_t seed;
};
class KillsInAMode : public testing::TestWithParam<ModeKills> {};

TEST_P(KillsInAMode, EachStartAfterAKillFindsThePlayAndThePurchases) {
  constexpr int kKills = 5;
  const KillReport report =
      KillAndRestart({.data = TestFolder() / "kills", .seed = GetParam().seed}, kKills, nullptr, GetParam().mode);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_EQ(report.kills, kKills);
  EXPECT_GT(report.purchasesCharged, 0) << report.Summary();
  EXPECT_EQ(report.purchasesBooked, report.purchasesCharged);
}

INSTANTIATE_TEST_SUITE_P(Journeys, KillsInAMode,
                         testing::Values(ModeKills{MonkeyMode::Screw, "Screw", 7},
                                         ModeKills{MonkeyMode::TripleMatch, "TripleMatch", 3},
                                         ModeKills{MonkeyMode::Care, "Care", 3}),
                         [](const auto& info) { return info.param.name; });

TEST(Kills, AGameThatNeverSavesIsSeenToLosePlay) {
  // Held across the forks, so that no start writes its changes.
  const Preferences::Batch nothingIsSaved;
  const KillReport report = KillAndRestart({.data = TestFolder() / "kills", .seed = 2}, 3);
  EXPECT_FALSE(report.Passed());
  EXPECT_GT(report.mostSecondsLost, 2) << report.Summary();
}

}  // namespace velmora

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

// The same in each mode's play and shop, shortly: velmora-drive kills --mode MODE makes as many as asked.
class KillsInAMode : public testing::TestWithParam<std::pair<MonkeyMode, const char*>> {};

TEST_P(KillsInAMode, EachStartAfterAKillFindsThePlayAndThePurchases) {
  constexpr int kKills = 5;
  const KillReport report =
      KillAndRestart({.data = TestFolder() / "kills", .seed = 3}, kKills, nullptr, GetParam().first);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_EQ(report.kills, kKills);
  EXPECT_GT(report.purchasesCharged, 0) << report.Summary();
  EXPECT_EQ(report.purchasesBooked, report.purchasesCharged);
}

INSTANTIATE_TEST_SUITE_P(Journeys, KillsInAMode,
                         testing::Values(std::pair{MonkeyMode::Screw, "Screw"},
                                         std::pair{MonkeyMode::TripleMatch, "TripleMatch"},
                                         std::pair{MonkeyMode::Care, "Care"}),
                         [](const auto& info) { return info.param.second; });

TEST(Kills, AGameThatNeverSavesIsSeenToLosePlay) {
  // Held across the forks, so that no start writes its changes.
  const Preferences::Batch nothingIsSaved;
  const KillReport report = KillAndRestart({.data = TestFolder() / "kills", .seed = 2}, 3);
  EXPECT_FALSE(report.Passed());
  EXPECT_GT(report.mostSecondsLost, 2) << report.Summary();
}

}  // namespace velmora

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

TEST(Kills, AGameThatNeverSavesIsSeenToLosePlay) {
  // Held across the forks, so that no start writes its changes.
  const Preferences::Batch nothingIsSaved;
  const KillReport report = KillAndRestart({.data = TestFolder() / "kills", .seed = 2}, 3);
  EXPECT_FALSE(report.Passed());
  EXPECT_GT(report.mostSecondsLost, 2) << report.Summary();
}

}  // namespace velmora

#include "drive/faults.h"

#include <gtest/gtest.h>

#include "drive/kills.h"
#include "engine/core/strings.h"
#include "support/engine_test.h"

namespace velmora {

// A failure repeats with: velmora-drive faults --way WAY --fault FAULT
// TODO(shop/iap, account/mail): full, read-only, reply-lost and second-copy join these once every purchase and claim
// is granted once through them; `velmora-drive faults` plays them all.
TEST(Faults, EachWayIsGrantedOnceThroughTheFaultsThatItOutlives) {
  const struct {
    const char* way;
    const char* fault;
  } cases[] = {{"tile shop", "cut-reply"}, {"daily reward", "reply-lost"}};
  for (const auto& [way, fault] : cases) {
    const FaultReport report = PlayUnderFaults({.data = TestFolder() / "faults", .seed = 1}, {way}, {fault});
    EXPECT_TRUE(report.Passed()) << Strings::Join(report.lines, "\n");
    // The way with no fault, then under the fault.
    EXPECT_EQ(report.lines.size(), 2u) << Strings::Join(report.lines, "\n");
  }
}

// A failure repeats with: velmora-drive --seed N monkey --faults --frames F
TEST(Faults, AMonkeyThroughFaultsIsGrantedEveryPurchaseOnce) {
  constexpr int kFrames = 6000;
  const KillReport report = PlayThroughFaults({.data = TestFolder() / "faults", .seed = 1}, kFrames);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_GE(report.framesPlayed, kFrames);
  EXPECT_GT(report.purchasesCharged, 0) << report.Summary();
  EXPECT_EQ(report.purchasesBooked, report.purchasesCharged);
}

}  // namespace velmora

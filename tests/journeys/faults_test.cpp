#include "drive/faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "drive/kills.h"
#include "engine/core/strings.h"
#include "support/engine_test.h"

namespace velmora {

// A failure repeats with: velmora-drive faults --way WAY --fault FAULT
class FaultsOfAWay : public testing::TestWithParam<std::string_view> {};

TEST_P(FaultsOfAWay, IsGrantedOnceThroughAFullDiskALostOrDoubledAnswerASecondCopyAndASpoiltSave) {
  const std::string way(GetParam());
  std::vector<std::string> faults = {"full", "read-only", "reply-lost", "doubled", "second-copy", "flipped"};
  // And a purchase whose answer is cut half-way.
  if (way == "tile shop") faults.emplace_back("cut-reply");
  const FaultReport report = PlayUnderFaults({.data = TestFolder() / "faults", .seed = 1}, {way}, faults);
  EXPECT_TRUE(report.Passed()) << Strings::Join(report.lines, "\n");
  // The way with no fault, then under each fault.
  EXPECT_EQ(report.lines.size(), faults.size() + 1) << Strings::Join(report.lines, "\n");
}

INSTANTIATE_TEST_SUITE_P(, FaultsOfAWay, testing::ValuesIn(FaultWayNames()), [](const auto& way) {
  std::string name(way.param);
  std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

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

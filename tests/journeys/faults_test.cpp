#include "drive/faults.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "drive/folder_watch.h"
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

// A failure repeats with: velmora-drive faults --way "tile lives" --fault kill
// Lives bought and shown, and the game killed before they were kept: the next start has neither the lives nor the coins
// taken for them, and offers them again. That is no loss, and is told apart from one.
TEST(FaultsOfAKill, TellALifeRefillUndoneWithItsPriceFromOneLost) {
  const FaultReport report = PlayUnderFaults({.data = TestFolder() / "faults", .seed = 1}, {"tile lives"}, {"kill"});
  EXPECT_TRUE(report.Passed()) << Strings::Join(report.lines, "\n");
  EXPECT_GT(report.lines.size(), 2) << "killed at no moment";
}

// A second copy refused on a folder whose first copy goes on saving as it waits: the changes seen are the second's
// alone, whatever the first writes meanwhile, and the first writes on once the watch ends.
TEST(FaultsFolderWatch, SeesWhatTheWatchedProgramChangesAndNotWhatTheOneHeldStillWrites) {
  namespace fs = std::filesystem;
  using namespace std::chrono_literals;
  const fs::path folder = TestFolder() / "held";
  fs::create_directories(folder);
  const fs::path saves = folder / "preferences.db-wal";
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int file = open(saves.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    while (write(file, "s", 1) == 1) usleep(200);
    _exit(1);
  }
  while (!fs::exists(saves)) std::this_thread::sleep_for(1ms);
  {
    FolderWatch watch(folder, first, {"second.log"});
    // Long enough for the first to have saved many times over, were it not held.
    std::this_thread::sleep_for(50ms);
    EXPECT_THAT(watch.Changed(), testing::IsEmpty());
    std::ofstream(folder / "second.log") << "refused";
    EXPECT_THAT(watch.Changed(), testing::IsEmpty());
    std::ofstream(folder / "written") << "by the second";
    EXPECT_THAT(watch.Changed(), testing::ElementsAre((folder / "written").string()));
  }
  const uintmax_t held = fs::file_size(saves);
  std::this_thread::sleep_for(50ms);
  EXPECT_GT(fs::file_size(saves), held);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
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

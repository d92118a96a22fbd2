#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/ctest_names.h"
#include "support/engine_test.h"

namespace {

// Each test starts the game on a data folder of its own: what an earlier test of the same program saved, or left open,
// is not this one's. It goes at the test's end, once the engine errors have failed the test or not (the listeners hear
// of the end in the reverse of their order), so that a program run whole keeps no more than a test's on the disk.
class OwnDataFolders : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { velmora::UseOwnDataFolder(); }
  void OnTestEnd(const testing::TestInfo& test) override { velmora::LeaveOwnDataFolder(test); }
};

class FailOnEngineErrors : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    for (const std::string& error : velmora::EngineErrors::Take()) ADD_FAILURE() << "engine error: " << error;
  }
};

}  // namespace

// A test's data folder goes when its process ends, so nothing written there need reach the disk: each start of the
// game copies its bundles there and flushes them, and the tests spent most of their time waiting for the disk. These
// take the place of the system's calls for the program and the libraries it loads; a test of what is flushed defines
// its own, which take the place of these.
extern "C" __attribute__((weak)) int fsync(int) { return 0; }
extern "C" __attribute__((weak)) int fdatasync(int) { return 0; }
extern "C" __attribute__((weak)) int sync_file_range(int, off64_t, off64_t, unsigned) { return 0; }

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // --ctest_script=FILE [--ctest_leave_out=SUITE.TEST_BEGINNING ...] [--ctest_cost=SECONDS]: how ctest runs each test
  // of this program, written for the build's test list. Tests with parameters exist only once the flags are read.
  constexpr std::string_view kScript = "--ctest_script=";
  constexpr std::string_view kLeaveOut = "--ctest_leave_out=";
  constexpr std::string_view kCost = "--ctest_cost=";
  if (argc >= 2 && std::string_view(argv[1]).starts_with(kScript)) {
    std::vector<std::string> leftOut;
    int cost = 0;
    for (int i = 2; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg.starts_with(kLeaveOut)) {
        leftOut.emplace_back(arg.substr(kLeaveOut.size()));
      } else if (arg.starts_with(kCost)) {
        const std::string_view number = arg.substr(kCost.size());
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), cost);
        if (error != std::errc() || end != number.data() + number.size() || cost < 0) return 2;
      } else {
        return 2;
      }
    }
    std::ofstream script(argv[1] + kScript.size());
    velmora::WriteCtestScript(script, std::filesystem::read_symlink("/proc/self/exe"), std::filesystem::current_path(),
                              leftOut, cost);
    return script.flush() ? 0 : 1;
  }
  testing::UnitTest::GetInstance()->listeners().Append(new OwnDataFolders);
  testing::UnitTest::GetInstance()->listeners().Append(new FailOnEngineErrors);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  velmora::Files::SetDataFolder(velmora::TestFolder() / "data");
  // Each test's first start exports the whole content into its data folder: where the two share a file system, the
  // bundles there are second names for the content's own, which the game only ever replaces whole.
  velmora::Files::SetCopiesShared(true);

  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(velmora::TestFolder(), ignored);
  return result;
}

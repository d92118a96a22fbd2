#include "support/engine_test.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/register.h"
#include "engine/timing/time.h"
#include "support/folder_snapshot.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderPrefix = "velmora-test-";

// The folder that TMPDIR names or else one in memory, where the durable writes of the game cost nothing: on a disk
// that other programs keep busy, a test waits there for most of its time. A small memory folder (a container's is
// often 64 MB) would fill while many tests run at once, so it is used only with room to spare.
fs::path PlaceOfTestFolders() {
  constexpr const char* kInMemory = "/dev/shm";
  constexpr unsigned long long kRoomNeeded = 4ULL << 30;
  if (const char* chosen = std::getenv("TMPDIR"); chosen && *chosen) return chosen;
  struct statvfs room{};
  if (access(kInMemory, W_OK | X_OK) == 0 && statvfs(kInMemory, &room) == 0 &&
      static_cast<unsigned long long>(room.f_bavail) * room.f_frsize >= kRoomNeeded) {
    return kInMemory;
  }
  return fs::temp_directory_path();
}

// A test process that crashed left its folder behind, which in memory would stay taken until the machine restarts.
// Each folder is named after the process that made it.
void RemoveFoldersOfEndedProcesses(const fs::path& place) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(place, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kFolderPrefix)) continue;
    pid_t process = 0;
    const char* digits = name.data() + kFolderPrefix.size();
    const auto [end, failure] = std::from_chars(digits, name.data() + name.size(), process);
    if (failure != std::errc() || end == digits || *end != '-' || process <= 0) continue;
    if (kill(process, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
  }
}

}  // namespace

const fs::path& TestFolder() {
  static const fs::path kFolder = [] {
    const fs::path place = PlaceOfTestFolders();
    RemoveFoldersOfEndedProcesses(place);
    std::string pattern = place / fmt::format("{}{}-XXXXXX", kFolderPrefix, getpid());
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    return pattern;
  }();
  return kFolder;
}

namespace {

fs::path OwnDataFolder(const testing::TestInfo& test) { return TestFolder() / test.test_suite_name() / test.name(); }

}  // namespace

std::vector<std::string> Snapshot(const fs::path& folder) {
  std::vector<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto changed = fs::last_write_time(entry.path()).time_since_epoch().count();
    const std::string bytes = entry.is_regular_file() ? Files::Read(entry.path()) : "";
    seen.push_back(fmt::format("{} {} {}", entry.path().lexically_relative(folder).string(), changed, bytes));
  }
  std::ranges::sort(seen);
  return seen;
}

void UseOwnDataFolder() {
  Preferences::Close();
  Files::SetDataFolder(OwnDataFolder(*testing::UnitTest::GetInstance()->current_test_info()));
}

void LeaveOwnDataFolder(const testing::TestInfo& test) {
  Preferences::Close();
  if (test.result()->Failed()) return;
  const fs::path folder = OwnDataFolder(test);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  // And the folders above it that are left empty, its suite's among them.
  for (fs::path above = folder.parent_path(); above != TestFolder() && fs::remove(above, ignored);
       above = above.parent_path()) {
  }
}

testing::AssertionResult TookEngineError(std::string_view text) {
  const std::vector<std::string> errors = EngineErrors::Take();
  if (errors.empty()) return testing::AssertionFailure() << "there was no engine error";
  for (const std::string& error : errors) {
    if (error.find(text) == std::string::npos) return testing::AssertionFailure() << "another engine error: " << error;
  }
  return testing::AssertionSuccess();
}

EngineTest::EngineTest() {
  Clock::UseManual();
  Engine::Instance().Reset();
  Time::SetTimeScale(1);
  RegisterEngine();
}

EngineTest::~EngineTest() { Engine::Instance().Reset(); }

void EngineTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Instance().Step(kFrameSeconds);
}

void EngineTest::StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

bool EngineTest::StepUntil(const std::function<bool()>& condition, double limitSeconds) {
  for (double waited = 0; !condition(); waited += kFrameSeconds) {
    if (waited >= limitSeconds) return false;
    Step();
  }
  return true;
}

}  // namespace velmora

#include <gmock/gmock.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// What this program has flushed to the disk, by the name that each file had at the time.
std::vector<std::string>& Flushed() {
  static auto* flushed = new std::vector<std::string>;
  return *flushed;
}

void Note(int descriptor) {
  std::error_code unnamed;
  Flushed().push_back(fs::read_symlink(fs::path("/proc/self/fd") / std::to_string(descriptor), unnamed).string());
}

}  // namespace
}  // namespace velmora

// Taking the place of the system's own, for this program and the libraries that it loads.
extern "C" int fsync(int descriptor) {
  velmora::Note(descriptor);
  return static_cast<int>(syscall(SYS_fsync, descriptor));
}

extern "C" int fdatasync(int descriptor) {
  velmora::Note(descriptor);
  return static_cast<int>(syscall(SYS_fdatasync, descriptor));
}

namespace velmora {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// A power cut must find the old bytes or the new: the new ones reach the disk before their name, and the name before
// the writer goes on.
TEST(Flush, AWrittenFileReachesTheDiskBeforeItsNameAndTheNameBeforeTheWriterGoesOn) {
  const fs::path file = fs::weakly_canonical(TestFolder()) / "kept.json";
  Flushed().clear();
  Files::Write(file, "{}");
  EXPECT_THAT(Flushed(), testing::ElementsAre(StartsWith(file.string() + "."), file.parent_path().string()));
}

// A purchase is saved with the profile, and must not be lost to a power cut after the save.
TEST(Flush, AWaitedSaveOfPreferencesReachesTheDiskWithWhatWentBefore) {
  Preferences::SetInt("coins", 1);
  ASSERT_TRUE(Preferences::Save());

  Flushed().clear();
  Preferences::SetInt("coins", 2);
  Preferences::SaveInBackground();
  Preferences::SetInt("level", 3);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_THAT(Flushed(), Contains(EndsWith("preferences.db-wal")));

  // What went in the background alone is flushed by the next save that is waited for.
  Flushed().clear();
  Preferences::SetInt("coins", 4);
  Preferences::SaveInBackground();
  Preferences::SetInt("coins", 4);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_THAT(Flushed(), Contains(HasSubstr("preferences.db")));
  Flushed().clear();
  ASSERT_TRUE(Preferences::Save());
  EXPECT_THAT(Flushed(), Not(Contains(HasSubstr("preferences.db"))));
}

}  // namespace
}  // namespace velmora

#include "drive/scratch_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <exception>

#include "engine/core/files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A folder that a run killed on its way left behind, under the name that a folder for this process would once have
// had: the process ids come round again.
TEST(ScratchFolder, IsANewFolderOfItsOwnAndTakesNoOtherRunsWithIt) {
  const fs::path left = fs::temp_directory_path() / fmt::format("velmora-drive-{}", getpid());
  Files::Write(left / "preferences.db", "an earlier run's");
  fs::path first, second;
  {
    const ScratchFolder scratch, another;
    first = scratch.Path();
    second = another.Path();
    EXPECT_NE(first, second);
    for (const fs::path& made : {first, second}) {
      EXPECT_TRUE(fs::is_directory(made)) << made;
      EXPECT_TRUE(fs::is_empty(made)) << made;
    }
    Files::Write(first / "preferences.db", "this run's");
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(Files::TryRead(left / "preferences.db"), "an earlier run's");
  fs::remove_all(left);
}

// A run that ends on a failure that nothing catches, as a benchmark's drive that fails does, unwinds nothing: its
// folder is removed all the same.
TEST(ScratchFolder, GoesAlsoWithARunThatEndsOnAFailureNothingCatches) {
  const fs::path told = fs::temp_directory_path() / fmt::format("velmora-scratch-told-{}", getpid());
  const auto failHoldingOne = [&] {
    const ScratchFolder scratch("velmora-scratch-test");
    Files::Write(scratch.Path() / "preferences.db", "this run's");
    Files::Write(told, scratch.Path().string());
    std::terminate();
  };
  EXPECT_DEATH(failHoldingOne(), "");
  const auto made = Files::TryRead(told);
  ASSERT_TRUE(made);
  EXPECT_FALSE(fs::exists(*made)) << *made;
  fs::remove(told);
}

}  // namespace
}  // namespace velmora

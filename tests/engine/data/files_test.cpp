#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/files.h"
#include "support/engine_test.h"
#include "support/folder_snapshot.h"
#include "support/small_disk.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using testing::UnorderedElementsAreArray;

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().lexically_relative(folder).string());
  }
  return names;
}

// A killed game leaves the file that it was writing aside; the next start sweeps it up, and nothing else: not a file
// whose name only looks alike, not one that a live write still holds, and nothing outside through a link.
TEST(Files, TakingUpADataFolderRemovesWhatKilledWritesLeftAndNothingElse) {
  const fs::path folder = TestFolder() / "swept";
  const fs::path outside = TestFolder() / "outside.txt";
  fs::create_directories(folder / "ImageCache");
  Files::Write(outside, "kept");
  const std::vector<std::string> left = {
      "driver-clock.unfinished-a0Zq9X",
      "ImageCache/79008.png.unfinished-QQQQQQ",
  };
  const std::vector<std::string> kept = {
      "driver-clock",
      "ImageCache",
      "ImageCache/79008.png",
      // An activity's marker, and other names that a write does not make.
      "ImageCache/fair.dy.a0Zq9X",
      "store.json.unfinished-a0Zq9",
      "store.json.unfinished-a0Zq9X.png",
      "store.json.unfinished-a0-q9X",
      ".unfinished-a0Zq9X",
      "tokens.unfinished-held00",
      "link.unfinished-a0Zq9X",
  };
  for (const auto& name : left) Files::Write(folder / name, "cut short");
  for (const auto& name : kept) {
    if (name != "ImageCache" && !name.starts_with("link.")) Files::Write(folder / name, "whole");
  }
  fs::create_symlink(outside, folder / "link.unfinished-a0Zq9X");
  fs::create_directory(folder / "saves.unfinished-a0Zq9X");
  // A write under way in another process.
  const int held = open((folder / "tokens.unfinished-held00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  Files::SetDataFolder(folder);
  EXPECT_EQ(Files::DataFolder(), folder);
  close(held);

  std::vector<std::string> expected = kept;
  expected.push_back("saves.unfinished-a0Zq9X");
  EXPECT_THAT(FilesIn(folder), UnorderedElementsAreArray(expected));
  EXPECT_EQ(Files::Read(outside), "kept");
  EXPECT_EQ(Files::Read(folder / "tokens.unfinished-held00"), "whole");
}

// Another start of the game takes up the same data folder while a write is under way there, again and again: its sweep
// leaves the side file of the write alone, and each write ends with its bytes in place.
TEST(Files, ASweepOfTheFolderLeavesAWriteUnderWayAlone) {
  const fs::path folder = TestFolder() / "shared";
  const fs::path elsewhere = TestFolder() / "elsewhere";
  Files::Write(folder / "store.json", "0");
  std::atomic<bool> writing = true;
  std::atomic<int> sweeps = 0;
  // Each change of folder sweeps the one taken up.
  std::thread otherStart([&] {
    while (writing) {
      Files::SetDataFolder(elsewhere);
      Files::DataFolder();
      Files::SetDataFolder(folder);
      Files::DataFolder();
      ++sweeps;
    }
  });
  constexpr int kWrites = 400;
  int failed = 0;
  std::string failure;
  for (int i = 1; i <= kWrites; ++i) {
    try {
      Files::Write(folder / "store.json", std::to_string(i));
    } catch (const FileError& error) {
      ++failed;
      failure = error.what();
    }
  }
  writing = false;
  otherStart.join();
  EXPECT_EQ(failed, 0) << failure;
  EXPECT_GT(sweeps, kWrites / 10) << "the folder was swept while it was written";
  EXPECT_EQ(Files::Read(folder / "store.json"), std::to_string(kWrites));
  EXPECT_THAT(FilesIn(folder), testing::ElementsAre("store.json"));
}

TEST(Files, AWriteLeavesItsFileAloneAndAsideNothing) {
  const fs::path folder = TestFolder() / "written";
  Files::Write(folder / "store.json", "{}");
  Files::Write(folder / "store.json", R"({"sales": 1})");
  EXPECT_THAT(FilesIn(folder), testing::ElementsAre("store.json"));
  EXPECT_EQ(Files::Read(folder / "store.json"), R"({"sales": 1})");
}

// A process of its own that holds the folder until it is killed. Its id, once it holds it.
pid_t HoldInAnotherProcess(const fs::path& folder) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    Files::SetDataFolder(folder);
    Files::HoldDataFolder();
    if (write(ready[1], "x", 1) != 1) _exit(1);
    for (;;) pause();
  }
  char byte = 0;
  close(ready[1]);
  const bool held = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  return held ? child : -1;
}

// A second copy of the game on one folder would write its older game over the first's. However the first ends, the
// system lets go of its lock; the processes that it forks share it.
TEST(Files, OneProgramHoldsADataFolderUntilItDiesAndAnotherIsRefusedWithoutATouch) {
  const fs::path folder = TestFolder() / "held";
  Files::Write(folder / "preferences.db", "a saved game");
  const pid_t first = HoldInAnotherProcess(folder);
  ASSERT_GT(first, 0);
  const std::vector<std::string> before = Snapshot(folder);

  Files::SetDataFolder(folder);
  try {
    Files::HoldDataFolder();
    ADD_FAILURE() << "a second program took the folder";
  } catch (const FolderInUse& refused) {
    EXPECT_THAT(refused.what(), testing::HasSubstr(fs::canonical(folder).string()));
  }
  EXPECT_EQ(Snapshot(folder), before);

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  Files::HoldDataFolder();
  // A process forked from this one holds it with it, as a test's restart does.
  EXPECT_EXIT(
      {
        Files::HoldDataFolder();
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// A folder that cannot be written and holds no lock from an earlier start is refused for what it is: on a disk that
// may only be read, the message says so rather than that the lock's file is missing.
TEST(Files, AFolderOnADiskThatMayOnlyBeReadIsRefusedAsSuch) {
  const fs::path disk = TestFolder() / "disk";
  const auto status = StatusOnASmallDiskOfItsOwn(disk, [&] {
    fs::create_directories(disk / "saved");
    if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 2;
    Files::SetDataFolder(disk / "saved");
    try {
      Files::HoldDataFolder();
    } catch (const FileError& refused) {
      if (std::string_view(refused.what()).ends_with(std::strerror(EROFS))) return 0;
      std::fprintf(stderr, "%s\n", refused.what());
      return 1;
    }
    return 3;
  });
  if (!status) GTEST_SKIP() << "no disk of its own can be made here";
  EXPECT_EQ(*status, 0) << "1: named another cause; 2: not made read-only; 3: the folder was held";
}

}  // namespace
}  // namespace velmora

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "drive/driver.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/data/preferences.h"
#include "engine/text/rich_text.h"
#include "support/another_user.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWindow = "UIStoreUnusable/Root";

fs::path Store() { return Files::ChosenDataFolder() / "preferences.db"; }

struct InTheWay {
  const char* name;
  // Puts the obstacle in place, and returns what takes it away again.
  std::function<std::function<void()>()> block;
  const char* cause;
  // The file that the cause names, when it names one.
  const char* file = nullptr;
};

// A folder where a file of the store goes.
std::function<std::function<void()>()> FolderAt(const char* suffix) {
  return [suffix] {
    const fs::path file = Store().string() + suffix;
    Preferences::Close();
    fs::remove(file);
    fs::create_directories(file / "inside");
    return [file] { fs::remove_all(file); };
  };
}

std::function<std::function<void()>()> Fault(Faults::Disk disk) {
  return [disk] {
    Preferences::Close();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Store().string() + suffix);
    Faults::SetDisk(disk);
    return [] { Faults::SetDisk(Faults::Disk::Sound); };
  };
}

// The window stands in the game's place, naming the folder, the cause and what to do; nothing of the game starts
// behind it, and no error repeats while it shows. Once the obstacle is gone, Retry starts the game.
void ExpectTheWindowUntilTheWayIsClear(const InTheWay& harm) {
  // The driver keeps its clock in the data folder: the obstacle comes after it, as it would for a player.
  Driver game({.offline = true});
  Preferences::Close();
  const std::function<void()> clear = harm.block();
  game.Launch();
  game.WaitFor(fmt::format("{}/Cause", kWindow));
  EXPECT_EQ(game.TextOf(fmt::format("{}/Cause", kWindow)),
            harm.file ? Localized(harm.cause, harm.file) : Localized(harm.cause))
      << harm.name;
  // As it shows, without the tags that keep each of its names whole on a line.
  const std::string folder = Utf8::Encode(RichText::Parse(game.TextOf(fmt::format("{}/Folder", kWindow))).characters);
  EXPECT_THAT(folder, testing::HasSubstr(Files::ChosenDataFolder().string())) << harm.name;
  game.Wait(3);
  EXPECT_FALSE(game.Sees("UILoading")) << harm.name;
  // Tried again with the obstacle still there, it says the same.
  game.Tap(fmt::format("{}/ButtonRetry", kWindow));
  game.Step();
  EXPECT_TRUE(game.Sees(kWindow)) << harm.name;

  clear();
  game.Tap(fmt::format("{}/ButtonRetry", kWindow));
  game.WaitForGone(kWindow);
  game.WaitFor("UILoading");
  EXPECT_TRUE(fs::is_regular_file(Store())) << harm.name;
  EXPECT_TRUE(fs::is_regular_file(Files::ChosenDataFolder() / Files::kLockFileName)) << harm.name;
}

using UnusableStore = EngineTest;

TEST_F(UnusableStore, SaysWhereWhyAndWhatToDoUntilItCanBeUsed) {
  const fs::path usual = Files::ChosenDataFolder();
  const InTheWay cases[] = {
      {"a folder in place of the store", FolderAt(""), "UI_store_unusable_wrong_kind"},
      {"a folder in place of its journal", FolderAt("-wal"), "UI_store_unusable_wrong_kind"},
      {"a folder in place of the journal's index", FolderAt("-shm"), "UI_store_unusable_wrong_kind"},
      {"a file in place of the data folder",
       [] {
         Preferences::Close();
         Files::SetDataFolder(TestFolder() / "a file");
         Files::Write(TestFolder() / "a file", "in the way");
         return [] { fs::remove(TestFolder() / "a file"); };
       },
       "UI_store_unusable_wrong_kind"},
      {"a folder in place of the lock's file",
       [] {
         // A folder of its own: this program holds the usual one already.
         Preferences::Close();
         const fs::path folder = TestFolder() / "locked out";
         Files::SetDataFolder(folder);
         fs::create_directories(folder / Files::kLockFileName / "inside");
         return [folder] { fs::remove_all(folder / Files::kLockFileName); };
       },
       "UI_store_unusable_wrong_kind"},
      {"a full disk at the first start", Fault(Faults::Disk::Full), "UI_store_unusable_disk_full"},
      {"a disk that takes no writes at the first start", Fault(Faults::Disk::ReadOnly), "UI_store_unusable_read_only"},
  };
  for (const InTheWay& harm : cases) {
    // Played once on this folder, so that the store and its journal are there to be stood in for.
    Files::SetDataFolder(usual);
    Preferences::SetInt("played", 1);
    Preferences::Close();
    ExpectTheWindowUntilTheWayIsClear(harm);
  }
  Files::SetDataFolder(usual);
}

// Only a user who is not root is kept out of a folder by its permissions.
TEST_F(UnusableStore, SaysSoOfAFolderThatItsUserMayNotWriteIn) {
  if (getuid() != 0 && access(Files::ChosenDataFolder().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "the test's own user may write in its folder, and cannot become another";
  }
  // The tests' own folder may lie where the other user cannot reach (a folder made for the run, open to its owner
  // alone): the two folders go in one of their own below the system's shared one.
  std::string shared = (fs::path("/tmp") / "velmora-permissions-XXXXXX").string();
  ASSERT_NE(mkdtemp(shared.data()), nullptr);
  const fs::path place = shared;
  const auto asAnotherUser = [place] {
    const fs::path folder = place / "saved";
    const fs::path writable = place / "writable";
    Preferences::Close();
    fs::create_directories(folder);
    fs::create_directories(writable);
    if (chown(writable.c_str(), kAnotherUser, kAnotherUser) != 0) _exit(3);
    // Reached by the other user on the way, but not to be written.
    fs::permissions(place, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    if (getuid() == 0 && (setgid(kAnotherUser) != 0 || setuid(kAnotherUser) != 0)) _exit(2);
    Files::SetDataFolder(writable);
    ExpectTheWindowUntilTheWayIsClear({"a folder without write permission",
                                       [folder, writable] {
                                         Files::SetDataFolder(folder);
                                         return [writable] { Files::SetDataFolder(writable); };
                                       },
                                       "UI_store_unusable_no_permission"});
    _exit(testing::Test::HasFailure());
  };
  EXPECT_EXIT(asAnotherUser(), testing::ExitedWithCode(0), "");
  fs::remove_all(place);
}

void PlayOnce(const fs::path&) { Preferences::SetInt("played", 1); }

// A file beside the store that is another user's, and that the player may not write, is named: the folder may be
// written. Once it is out of the way, Retry starts the game.
TEST_F(UnusableStore, NamesAFileOfTheStoreThatItsUserMayNotWrite) {
  if (getuid() != 0) GTEST_SKIP() << "only root can put a file of another user's in the way";
  InAFolderOfAnotherUser(
      PlayOnce,
      [](const fs::path& folder) {
        const fs::path index = folder / "preferences.db-shm";
        Files::Write(index, "");
        fs::permissions(index, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
      },
      [](const fs::path& folder) {
        ExpectTheWindowUntilTheWayIsClear({"another user's file beside the store",
                                           [folder] { return [folder] { fs::remove(folder / "preferences.db-shm"); }; },
                                           "UI_store_unusable_file_no_permission", "preferences.db-shm"});
      });
}

// A store that the player may only read is played from, and the game says that the file, not the folder, keeps it
// from being saved. Made writable while the game runs, it is saved again, and the next start meets no window.
TEST_F(UnusableStore, SaysSoOfAStoreThatItsUserMayOnlyReadAndSavesOnceItMayBeWritten) {
  InAFolderOfAnotherUser(PlayOnce, {}, [](const fs::path& folder) {
    const fs::path store = folder / "preferences.db";
    fs::permissions(store, fs::perms::owner_write, fs::perm_options::remove);
    Driver game({.offline = true});
    game.EnterLobby();
    game.WaitFor("UIPopupCannotSave/Reason");
    EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), Localized("UI_cannot_save_FileReadOnly"));
    game.Tap("UIPopupCannotSave/ButtonOk");
    game.WaitForGone("UIPopupCannotSave");
    EXPECT_EQ(Preferences::GetInt("played"), 1);

    fs::permissions(store, fs::perms::owner_write, fs::perm_options::add);
    game.WaitFor("UIPopupCannotSave/Reason", 10);
    EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), Localized("UI_saved_again_desc"));
    EXPECT_FALSE(Preferences::SavesAreFailing());
    Preferences::SetInt("played", 2);
    EXPECT_TRUE(Preferences::Save());
    Preferences::Close();
    EXPECT_FALSE(Preferences::TryOpen().has_value());
    EXPECT_EQ(Preferences::GetInt("played"), 2);
  });
}

}  // namespace
}  // namespace velmora

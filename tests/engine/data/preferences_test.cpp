#include "engine/data/preferences.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences_batch.h"
#include "support/another_user.h"
#include "support/engine_test.h"
#include "support/small_disk.h"
#include "support/store_on_disk.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(Preferences, OutliveTheRunInFilesOfTheirOwnerAlone) {
  const std::string bytes("a\0\xFF'", 4);
  Preferences::SetString("text", "replaced");
  Preferences::SetInt("gone", 1);
  Preferences::SaveInBackground();
  Preferences::SetString("text", bytes);
  Preferences::SetString("empty", "");
  Preferences::SetInt("int", -5);
  Preferences::SetFloat("float", 2);
  Preferences::DeleteKey("gone");
  ASSERT_TRUE(Preferences::Save());
  for (const auto& file : fs::directory_iterator(Files::DataFolder())) {
    EXPECT_EQ(file.status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << file;
  }

  Preferences::Close();
  EXPECT_EQ(Preferences::GetString("text"), bytes);
  EXPECT_EQ(Preferences::GetString("empty", "absent"), "");
  EXPECT_EQ(Preferences::GetInt("int"), -5);
  EXPECT_EQ(Preferences::GetFloat("float"), 2);
  EXPECT_EQ(Preferences::GetInt("float", 9), 9);
  EXPECT_FALSE(Preferences::HasKey("gone"));
}

fs::path Store() { return StoreOnDisk(); }

// A value changed on the disk fails its check: it reads as absent, its bytes are kept for whoever mends it, and the
// values beside it are untouched.
TEST(Preferences, FindAValueChangedOnTheDisk) {
  const struct {
    const char* name;
    const char* sql;
    const char* key;
  } cases[] = {
      {"a text's byte", "UPDATE preferences SET value = CAST('profilf' AS BLOB) WHERE key = 'text'", "text"},
      {"a text cut short", "UPDATE preferences SET value = CAST('prof' AS BLOB) WHERE key = 'text'", "text"},
      {"a number", "UPDATE preferences SET value = 8 WHERE key = 'number'", "number"},
      {"a key", "UPDATE preferences SET key = 'texu' WHERE key = 'text'", "texu"},
      {"the check itself", "UPDATE preferences SET checksum = checksum + 1 WHERE key = 'number'", "number"},
  };
  for (const auto& [name, sql, key] : cases) {
    Preferences::DeleteAll();
    Preferences::SetString("text", "profile");
    Preferences::SetInt("number", 7);
    Preferences::SetFloat("beside", 0.5F);
    ASSERT_TRUE(ChangeOnTheDisk(sql)) << name;
    EXPECT_FALSE(Preferences::HasKey(key)) << name;
    EXPECT_TRUE(Preferences::GetDamaged(key).has_value()) << name;
    EXPECT_EQ(Preferences::GetFloat("beside"), 0.5F) << name;
    // Set again, it is sound once more.
    Preferences::SetString(key, "again");
    Preferences::Close();
    EXPECT_EQ(Preferences::GetString(key), "again") << name;
    EXPECT_FALSE(Preferences::GetDamaged(key).has_value()) << name;
  }
}

// A store written before values had checks reads as it stands, and a value gets its check when it is next written.
TEST(Preferences, ReadAStoreWithoutChecksAndCheckWhatIsWrittenNext) {
  Preferences::Close();
  fs::remove(Store());
  ChangeOnTheDisk(
      "CREATE TABLE preferences (key TEXT PRIMARY KEY, value);"
      "INSERT INTO preferences VALUES ('old', CAST('kept' AS BLOB)), ('number', 3)");
  EXPECT_EQ(Preferences::GetString("old"), "kept");
  EXPECT_EQ(Preferences::GetInt("number"), 3);
  Preferences::SetString("old", "written");
  ChangeOnTheDisk("UPDATE preferences SET value = 4 WHERE key = 'number'");
  EXPECT_EQ(Preferences::GetInt("number"), 4);
  ChangeOnTheDisk("UPDATE preferences SET value = CAST('writteN' AS BLOB) WHERE key = 'old'");
  EXPECT_FALSE(Preferences::HasKey("old"));
  EXPECT_EQ(Preferences::GetDamaged("old"), "writteN");
}

// The damage that a cut-off write or a failing disk leaves: the game must start on a new store, keep the old one,
// and carry over what a scan of its table still reaches.
TEST(Preferences, CarryWhatCanBeReadOfADamagedStoreToANewOne) {
  constexpr int kKeys = 40;
  enum Kept { kEvery, kSome, kNone };
  const auto zeroPage = [](const char* root) {
    return [root](std::string& bytes) {
      const int64_t page = AskTheDisk(fmt::format("SELECT rootpage FROM sqlite_master WHERE {}", root));
      const int64_t size = AskTheDisk("PRAGMA page_size");
      std::fill_n(bytes.begin() + (page - 1) * size, size, '\0');
    };
  };
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    Kept kept;
  } cases[] = {
      {"its keys' index zeroed", zeroPage("type = 'index'"), kEvery},
      {"its table's first page zeroed", zeroPage("type = 'table' AND name = 'preferences'"), kNone},
      {"a page of values overwritten", [](std::string& bytes) { std::fill_n(bytes.end() - 4096, 4096, '\xA5'); },
       kSome},
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, kSome},
      {"its header overwritten", [](std::string& bytes) { bytes.replace(0, 16, "not a database!!"); }, kNone},
  };
  for (const auto& [name, damage, expected] : cases) {
    Preferences::DeleteAll();
    for (int key = 0; key < kKeys; ++key)
      Preferences::SetString(fmt::format("key{}", key), std::string(900, 'a' + key % 26));
    Preferences::Close();
    std::string bytes = Files::Read(Store());
    damage(bytes);
    Files::Write(Store(), bytes);

    int kept = 0;
    for (int key = 0; key < kKeys; ++key) {
      const std::string value = Preferences::GetString(fmt::format("key{}", key), "absent");
      EXPECT_TRUE(value == "absent" || value == std::string(900, 'a' + key % 26)) << name << ": key" << key;
      kept += value != "absent";
    }
    EXPECT_EQ(kept == kKeys, expected == kEvery) << name << ": " << kept;
    EXPECT_EQ(kept == 0, expected == kNone) << name << ": " << kept;
    const fs::path aside = Preferences::KeptDamagedStore();
    ASSERT_FALSE(aside.empty()) << name;
    EXPECT_EQ(aside.parent_path(), Store().parent_path()) << name;
    EXPECT_TRUE(Files::Read(aside) == bytes) << name;
    // What was carried over is in a sound store of its own, which the next start reads without setting anything aside.
    Preferences::SetInt("after", 1);
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("after"), 1) << name;
    EXPECT_EQ(AskTheDisk("SELECT count(*) FROM preferences"), kept + 1) << name;
    EXPECT_TRUE(Preferences::KeptDamagedStore() == aside) << name;
    for (const auto& file : fs::directory_iterator(Store().parent_path())) {
      if (file.path().filename().string().starts_with("preferences.damaged")) fs::remove(file.path());
    }
  }
}

// A page of values zeroed in the middle of the table loses the rows on it and no other: those after it are found by a
// seek past the page, however few of them there are.
TEST(Preferences, CarryEveryRowThatIsNotOnADamagedPage) {
  constexpr int kKeys = 120;
  const auto valueOf = [](int key) {
    std::string value;
    while (value.size() < 900) value += fmt::format("<{:03}>", key);
    return value;
  };
  Preferences::DeleteAll();
  for (int key = 0; key < kKeys; ++key) Preferences::SetString(fmt::format("key{}", key), valueOf(key));
  Preferences::Close();
  std::string bytes = Files::Read(Store());
  const int64_t size = AskTheDisk("PRAGMA page_size");
  const int64_t middle = static_cast<int64_t>(bytes.size()) / size / 2;
  const std::string page = bytes.substr(middle * size, size);
  std::fill_n(bytes.begin() + middle * size, size, '\0');
  Files::Write(Store(), bytes);

  int onThePage = 0;
  for (int key = 0; key < kKeys; ++key) {
    const bool zeroed = page.find(fmt::format("<{:03}>", key)) != std::string::npos;
    onThePage += zeroed;
    const std::string value = Preferences::GetString(fmt::format("key{}", key), "absent");
    if (!zeroed) EXPECT_EQ(value, valueOf(key)) << "key" << key;
  }
  EXPECT_GT(onThePage, 0);
  EXPECT_FALSE(Preferences::KeptDamagedStore().empty());
  for (const auto& file : fs::directory_iterator(Store().parent_path())) {
    if (file.path().filename().string().starts_with("preferences.damaged")) fs::remove(file.path());
  }
}

// The game must learn why its saves fail, from a waited save and from one made after a frame, and when they work again.
TEST(Preferences, TellWhySavesFailUntilOneReachesTheDisk) {
  using Preferences::SaveProblem;
  // Saves reach the disk as it begins, whatever an earlier case in the process left failing.
  Preferences::SetInt("sound", 1);
  ASSERT_TRUE(Preferences::Save());
  {
    const Preferences::Batch heldBack;
    Preferences::SetInt("held back", 1);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_FALSE(Preferences::SavesAreFailing());
  }
  const struct {
    Faults::Disk fault;
    SaveProblem problem;
  } cases[] = {{Faults::Disk::Full, SaveProblem::NoSpace}, {Faults::Disk::ReadOnly, SaveProblem::ReadOnly}};
  for (const auto& [fault, problem] : cases) {
    const std::string name(EnumName(problem));
    Faults::SetDisk(fault);
    Preferences::Close();
    Preferences::SetString("waited", name);
    EXPECT_FALSE(Preferences::Save()) << name;
    EXPECT_EQ(Preferences::LastSaveProblem(), problem) << name;

    Faults::SetDisk(Faults::Disk::Sound);
    Preferences::Close();
    Preferences::SetString("after a frame", name);
    Preferences::SaveInBackground();
    EXPECT_TRUE(Preferences::SaveNow()) << name;
    EXPECT_FALSE(Preferences::SavesAreFailing()) << name;

    Faults::SetDisk(fault);
    Preferences::SetString("after a frame", "failed");
    Preferences::SaveInBackground();
    for (int wait = 0; wait < 1000 && !Preferences::SavesAreFailing(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Preferences::LastSaveProblem(), problem) << name << " after a frame";
    // What failed is written with the next save.
    Faults::SetDisk(Faults::Disk::Sound);
    EXPECT_TRUE(Preferences::Save()) << name;
    EXPECT_FALSE(Preferences::SavesAreFailing()) << name;
    Preferences::Close();
    EXPECT_EQ(Preferences::GetString("after a frame"), "failed") << name;
  }
}

// A full disk as a damaged store is carried over leaves it where it was, whole, to be carried over at the next try.
TEST(Preferences, LeaveADamagedStoreInPlaceWhileNoNewOneCanBeMade) {
  Preferences::DeleteAll();
  for (int key = 0; key < 20; ++key) Preferences::SetInt(fmt::format("key{}", key), key);
  Preferences::Close();
  const int64_t index = AskTheDisk("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
  std::string bytes = Files::Read(Store());
  std::fill_n(bytes.begin() + (index - 1) * AskTheDisk("PRAGMA page_size"), 100, '\0');
  Files::Write(Store(), bytes);

  Faults::SetDisk(Faults::Disk::Full);
  const auto problem = Preferences::TryOpen();
  Faults::SetDisk(Faults::Disk::Sound);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->cause, Preferences::Unusable::DiskFull);
  EXPECT_TRUE(Files::Read(Store()) == bytes);
  EXPECT_FALSE(Preferences::TryOpen().has_value());
  for (int key = 0; key < 20; ++key) EXPECT_EQ(Preferences::GetInt(fmt::format("key{}", key), -1), key);
  EXPECT_FALSE(Preferences::KeptDamagedStore().empty());
}

// A saved game found on a disk with no room left as the game starts: SQLite cannot grow the journal's index and calls
// the disk failed, where the player is to hear that it is full, and free some space.
TEST(Preferences, NameADiskFullAsTheStoreIsOpened) {
  constexpr int kOpened = 78;
  if (getuid() != 0) GTEST_SKIP() << "only root can make a disk to fill";
  const fs::path disk = TestFolder() / "disk";
  const auto status = StatusOnASmallDiskOfItsOwn(disk, [&] {
    Files::SetDataFolder(disk / "saved");
    Preferences::SetInt("played", 1);
    Preferences::Close();
    FillTheDisk(disk / "filler");
    const auto problem = Preferences::TryOpen();
    return problem ? static_cast<int>(problem->cause) : kOpened;
  });
  if (!status) GTEST_SKIP() << "no disk of its own can be made here";
  using enum Preferences::Unusable;
  EXPECT_EQ(*status, static_cast<int>(DiskFull))
      << "a full disk is " << static_cast<int>(DiskFull) << ", a disk that failed " << static_cast<int>(InputOutput)
      << ", a store opened " << kOpened;
}

// Each data folder has its own store: once another folder is chosen, as a game started anew in the process on another
// one does, the next use reads that folder's, and what the last one held, its damage among it, stays with it.
TEST(Preferences, AreThoseOfTheDataFolderInUse) {
  const fs::path first = Files::DataFolder();
  const fs::path second = TestFolder() / "another player";
  Preferences::SetString("name", "Ada");
  Preferences::Close();
  std::string bytes = Files::Read(Store());
  bytes.replace(0, 16, "not a database!!");
  Files::Write(Store(), bytes);
  Preferences::SetString("name", "Ada");
  ASSERT_FALSE(Preferences::KeptDamagedStore().empty());

  Files::SetDataFolder(second);
  EXPECT_EQ(Preferences::GetString("name", "nobody"), "nobody");
  EXPECT_TRUE(Preferences::KeptDamagedStore().empty());
  Preferences::SetString("name", "Bea");
  Files::SetDataFolder(first);
  EXPECT_EQ(Preferences::GetString("name"), "Ada");
  Files::SetDataFolder(second);
  EXPECT_EQ(Preferences::GetString("name"), "Bea");
  EXPECT_FALSE(Preferences::TryOpen().has_value());
  EXPECT_TRUE(fs::exists(second / "preferences.db"));
  Files::SetDataFolder(first);
}

TEST(Preferences, NameADataFolderThatCannotBeMade) {
  const fs::path usual = Files::DataFolder();
  Preferences::Close();
  Files::Write(TestFolder() / "file", "in the way");
  Files::SetDataFolder(TestFolder() / "file/data");
  EXPECT_THAT([] { Preferences::GetInt("any"); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("file/data")));
  Files::SetDataFolder(usual);
}

// A fault that a driver switches on meets the store as the disk would: every write fails and says why, and nothing of
// it outlives the run. Changes held back by a full disk are written once there is room again.
TEST(Preferences, MeetTheDisksFaultsThatADriverSwitchesOn) {
  const struct {
    Faults::Disk fault;
    const char* reason;
    bool writtenOnceSound;
  } cases[] = {
      {Faults::Disk::Full, "database or disk is full", true},
      {Faults::Disk::ReadOnly, "readonly database", false},
  };
  std::vector<Faults::Step> steps;
  Faults::OnStep([&](Faults::Step step, std::string_view) { steps.push_back(step); });
  // The hook holds this test's steps, so it goes with the test rather than reach into the next one.
  const struct HookGoes {
    ~HookGoes() { Faults::OnStep(nullptr); }
  } hookGoes;
  for (const auto& [fault, reason, writtenOnceSound] : cases) {
    std::vector<std::string> errors;
    const Log::Listener listener([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Preferences::SetInt("before", 1);
    ASSERT_TRUE(Preferences::Save()) << reason;
    // Opened again through the fault, as a store found read-only at the start is.
    Faults::SetDisk(fault);
    Preferences::Close();
    steps.clear();
    Preferences::SetInt(reason, 2);
    EXPECT_FALSE(Preferences::Save()) << reason;
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr(reason)));
    EXPECT_EQ(steps, std::vector{Faults::Step::Saving}) << reason;

    Faults::SetDisk(Faults::Disk::Sound);
    EXPECT_EQ(Preferences::Save(), writtenOnceSound) << reason;
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("before"), 1) << reason;
    EXPECT_EQ(Preferences::HasKey(reason), writtenOnceSound) << reason;
  }
}

void SetWritable(const fs::path& file, bool writable) {
  fs::permissions(file, fs::perms::owner_write, writable ? fs::perm_options::add : fs::perm_options::remove);
}

// A store that its user may only read is read, and says that its own file keeps it from being saved. Its journal
// and their index, made as SQLite makes them with the store's mode, take writes again once the store does: in the same
// run, and at the next start.
TEST(Preferences, TakeWritesAgainOnceAStoreThatCouldOnlyBeReadMayBeWritten) {
  InAFolderOfAnotherUser({}, {}, [](const fs::path& folder) {
    const fs::path store = folder / "preferences.db";
    Preferences::SetInt("played", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();

    for (const bool sameRun : {true, false}) {
      const std::string when = sameRun ? "in the same run" : "at the next start";
      SetWritable(store, false);
      ASSERT_FALSE(Preferences::TryOpen().has_value()) << when;
      EXPECT_EQ(Preferences::GetInt("played"), 1) << when;
      Preferences::SetString("then", when);
      EXPECT_FALSE(Preferences::Save()) << when;
      EXPECT_EQ(Preferences::LastSaveProblem(), Preferences::SaveProblem::FileReadOnly) << when;
      if (!sameRun) {
        Preferences::Close();
        ASSERT_TRUE(fs::exists(store.string() + "-shm")) << "the index that a reading start leaves";
        EXPECT_EQ(fs::status(store.string() + "-shm").permissions() & fs::perms::owner_write, fs::perms::none);
      }
      SetWritable(store, true);
      if (!sameRun) {
        const auto problem = Preferences::TryOpen();
        EXPECT_FALSE(problem.has_value()) << (problem ? problem->detail : "");
        Preferences::SetString("then", when);
      }
      EXPECT_TRUE(Preferences::Save()) << when;
      EXPECT_FALSE(Preferences::SavesAreFailing()) << when;
      Preferences::Close();
      EXPECT_EQ(Preferences::GetString("then"), when);
      Preferences::Close();
    }
  });
}

}  // namespace
}  // namespace velmora

#include "engine/data/preferences.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences_batch.h"
#include "support/engine_test.h"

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

// The damage that a cut-off write or a failing disk leaves: the game must start on a new store and keep the old one.
TEST(Preferences, KeepADamagedStoreAsideAndBeginAnew) {
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
      {"its header overwritten", [](std::string& bytes) { bytes.replace(0, 16, "not a database!!"); }},
      {"a page overwritten", [](std::string& bytes) { std::fill_n(bytes.begin() + 4096, 512, '\xA5'); }},
  };
  const fs::path store = Files::DataFolder() / "preferences.db";
  for (const auto& [name, damage] : cases) {
    for (int key = 0; key < 40; ++key)
      Preferences::SetString(fmt::format("key{}", key), std::string(900, 'a' + key % 26));
    Preferences::Close();
    std::string bytes = Files::Read(store);
    damage(bytes);
    Files::Write(store, bytes);

    EXPECT_EQ(Preferences::GetString("key1", "absent"), "absent") << name;
    const fs::path kept = Preferences::KeptDamagedStore();
    ASSERT_FALSE(kept.empty()) << name;
    EXPECT_EQ(kept.parent_path(), store.parent_path()) << name;
    EXPECT_TRUE(Files::Read(kept) == bytes) << name;
    Preferences::SetInt("after", 1);
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("after"), 1) << name;
    EXPECT_TRUE(Preferences::KeptDamagedStore() == kept) << name;
  }
}

// The game must learn why its saves fail, from a waited save and from one made after a frame, and when they work again.
TEST(Preferences, TellWhySavesFailUntilOneReachesTheDisk) {
  using Preferences::SaveProblem;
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

}  // namespace
}  // namespace velmora

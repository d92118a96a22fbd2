#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "support/engine_test.h"

// A journey too long for one test goes on in the next, from what the earlier one left: the data folder (the game's, the
// local server's and the driver's clock) and the files beside it in the test folder, such as a ledger. The earlier test
// keeps them under a name; a later one that the same runner starts (ctest, or the same shell by hand) takes them up.
// ctest learns the order from cmake/journey_stages.cmake.
namespace velmora::Stages {

// Named after the runner's process, as test folders are after theirs: it goes with the others once the runner is gone.
// VELMORA_JOURNEY_STAGES names a folder that keeps them instead, for a later stage to be run again and again alone.
inline std::filesystem::path KeptAt(std::string_view name) {
  if (const char* folder = std::getenv("VELMORA_JOURNEY_STAGES"); folder && *folder)
    return std::filesystem::path(folder) / name;
  return TestFolder().parent_path() / fmt::format("velmora-test-{}-stage-{}", getppid(), name);
}

// Copies a data folder. A file that the content's export made a second name for the content's own bundle stays one:
// the game only ever replaces such a file whole, and the copy then keeps the bytes that it had.
inline void CopyDataFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / entry.path().lexically_relative(from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    std::error_code unlinked = std::make_error_code(std::errc::operation_not_supported);
    if (entry.is_regular_file() && entry.hard_link_count() > 1) fs::create_hard_link(entry.path(), target, unlinked);
    if (unlinked) fs::copy(entry.path(), target);
  }
}

// Copies the data folder and the files beside it, in place of what was kept under that name before.
inline void Keep(std::string_view name) {
  namespace fs = std::filesystem;
  Preferences::Close();
  const fs::path kept = KeptAt(name);
  fs::remove_all(kept);
  fs::create_directories(kept);
  CopyDataFolder(Files::DataFolder(), kept / "data");
  for (const fs::directory_entry& file : fs::directory_iterator(TestFolder())) {
    if (file.is_regular_file()) fs::copy_file(file.path(), kept / file.path().filename());
  }
}

// What was kept under that name becomes this test's own: its data folder and the files beside it. False if nothing was.
inline bool TakeUp(std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path kept = KeptAt(name);
  if (!fs::is_directory(kept / "data")) return false;
  Preferences::Close();
  fs::remove_all(Files::DataFolder());
  CopyDataFolder(kept / "data", Files::DataFolder());
  for (const fs::directory_entry& file : fs::directory_iterator(kept)) {
    if (file.is_regular_file())
      fs::copy_file(file.path(), TestFolder() / file.path().filename(), fs::copy_options::overwrite_existing);
  }
  return true;
}

}  // namespace velmora::Stages

#include "drive/screw_levels_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The game's content with every screw bundle cut to its first bytes, and all else the packed content itself.
fs::path CutScrewBundles(const fs::path& content, const fs::path& cut) {
  constexpr size_t kKeptBytes = 100;
  fs::create_directories(cut);
  for (const auto& entry : fs::directory_iterator(content)) {
    if (entry.path().filename() != "assetpack")
      fs::create_directory_symlink(entry.path(), cut / entry.path().filename());
  }
  const fs::path pack = content / "assetpack";
  for (const auto& entry : fs::recursive_directory_iterator(pack)) {
    const fs::path copy = cut / "assetpack" / fs::relative(entry.path(), pack);
    if (entry.is_directory()) {
      fs::create_directories(copy);
    } else if (fs::relative(entry.path(), pack).begin()->string() == "screwexport") {
      Files::Write(copy, Files::Read(entry.path()).substr(0, kKeptBytes));
    } else {
      fs::create_symlink(entry.path(), copy);
    }
  }
  return cut;
}

// The check plays the content that it is given, exported into a folder of its own: the player's saved game, in the
// folder that the game would use, stays as it was, whether the check passes or fails.
TEST(ScrewLevelsCheck, ReadsItsContentAfreshAndLeavesThePlayersFolderAlone) {
  const fs::path home = TestFolder() / "home";
  const fs::path save = home / "velmora" / "preferences.db";
  Files::Write(save, "the player's saved game");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  Files::SetDataFolder({});

  const fs::path packed = Assets::ContentFolder();
  const fs::path cut = CutScrewBundles(packed, TestFolder() / "cut");
  const struct {
    fs::path content;
    bool passes;
  } cases[] = {{packed, true}, {cut, false}};
  for (const auto& [content, passes] : cases) {
    Assets::SetContentFolder(content);
    EXPECT_EQ(CheckScrewLevels({.levelIds = {1}, .deals = 1, .taps = false}), passes) << content;
    EXPECT_TRUE(Files::TryRead(save) == "the player's saved game") << content;
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "velmora"), fs::directory_iterator()), 1) << content;
  }
  Assets::SetContentFolder(packed);
}

}  // namespace
}  // namespace velmora

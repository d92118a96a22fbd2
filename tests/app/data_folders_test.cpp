#include <gmock/gmock.h>

#include "drive/driver.h"
#include "engine/core/files.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string PlayersName() { return StorageManager::GetStorage<StorageCommon>()->Name(); }

// Two players on one machine, each with a data folder of their own, started one after the other in one process: each
// start plays the game of its own folder and keeps it there, whatever the start before it played.
TEST(DataFolders, EachStartPlaysTheGameOfItsOwnFolder) {
  const fs::path first = TestFolder() / "first player";
  const fs::path second = TestFolder() / "second player";
  const auto play = [](const fs::path& folder, std::string_view found, const std::string& named) {
    Driver game({.data = folder});
    game.EnterLobby();
    EXPECT_EQ(PlayersName(), found) << folder;
    if (named.empty()) return;
    StorageManager::GetStorage<StorageCommon>()->SetName(named);
    game.WaitForTheSave();
  };
  play(first, "", "Ada");
  play(second, "", "Bea");
  play(first, "Ada", "");
  play(second, "Bea", "");
}

}  // namespace
}  // namespace velmora

#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/files.h"
#include "engine/data/preferences.h"

namespace velmora {

// The user that a test run as root becomes, whom permissions keep out as they keep out a player.
inline constexpr uid_t kAnotherUser = 65534;

// Only a user who is not root is kept out of a file or a folder by its permissions. Runs `body` in a child process
// whose data folder is a new one below the system's shared folder (the tests' own may lie where another user cannot
// reach), and passes when the child does. `prepare` runs first there, as the test's own user. Run as root, the child
// then gives the folder and what is in it to another user, lets `asRoot` do there what only root can, and becomes that
// user; run as another user, it skips `asRoot`.
inline void InAFolderOfAnotherUser(const std::function<void(const std::filesystem::path&)>& prepare,
                                   const std::function<void(const std::filesystem::path&)>& asRoot,
                                   const std::function<void(const std::filesystem::path&)>& body) {
  namespace fs = std::filesystem;
  std::string shared = (fs::path("/tmp") / "velmora-permissions-XXXXXX").string();
  ASSERT_NE(mkdtemp(shared.data()), nullptr);
  const fs::path place = shared;
  const auto asAnotherUser = [&] {
    const fs::path folder = place / "saved";
    Preferences::Close();
    Files::SetDataFolder(folder);
    Files::DataFolder();
    if (prepare) prepare(folder);
    Preferences::Close();
    if (getuid() == 0) {
      if (chown(folder.c_str(), kAnotherUser, kAnotherUser) != 0) _exit(3);
      for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        if (chown(file.path().c_str(), kAnotherUser, kAnotherUser) != 0) _exit(3);
      }
      // Reached by the other user on the way.
      fs::permissions(place, fs::perms::owner_all | fs::perms::others_exec);
      if (asRoot) asRoot(folder);
      if (setgid(kAnotherUser) != 0 || setuid(kAnotherUser) != 0) _exit(2);
    }
    body(folder);
    _exit(testing::Test::HasFailure());
  };
  EXPECT_EXIT(asAnotherUser(), testing::ExitedWithCode(0), "");
  fs::remove_all(place);
}

}  // namespace velmora

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <sstream>

#include "drive/driver.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/json.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "server/database.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using LevelScreens::PassedLevelCount;

constexpr auto kPlayButton = "MainGroup/Play/LevelInfo/Text";
constexpr auto kCoinBar = "MainGroup/CurrencyBarGroup0/Text";
// The level that the tablet reaches while it cannot reach the server.
constexpr int kTabletLevel = 6;

struct Choice {
  const char* name;
  bool takesServer;
};
void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }

// One account on two installs of the game: the phone wins a level and puts it on the server; the tablet, which shares
// the phone's sign-in, plays further offline and then meets the server's copy.
class ProfileConflict : public testing::TestWithParam<Choice> {
 protected:
  ProfileConflict() {
    std::filesystem::remove_all(_devices);
    std::filesystem::create_directories(Phone() / "server");
    std::filesystem::create_directories(Tablet());
    // Both reach the one server.
    std::filesystem::create_directory_symlink(Phone() / "server", Tablet() / "server");
  }
  ~ProfileConflict() override { std::filesystem::remove_all(_devices); }

  std::filesystem::path Phone() const { return _devices / "phone"; }
  std::filesystem::path Tablet() const { return _devices / "tablet"; }

  // The tile levels played in the copy that the server holds.
  int LevelsOnServer() const {
    server::Database database(Phone() / "server" / "server.db");
    const auto row = database.First("SELECT json FROM profiles");
    if (!row) return -1;
    return Json::Parse(row->Text(0))["StorageM3Game"]["playedLevelCount"].AsInt();
  }

  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
  static bool Synced() {
    const StorageManager& storage = StorageManager::Instance();
    return !storage.InConflict() && storage.RemoteVersionACK() >= storage.LocalVersion();
  }

  // What the lobby shows after a device has finished: its level and its coins.
  struct Seen {
    int level = 0;
    int coins = 0;
  };
  void PlayOnPhone() {
    const auto play = [this] {
      {
        Driver game{{.data = Phone()}};
        game.EnterLobby();
        game.Tap("MainGroup/Play", Driver::kPatience);
        WaitForBoard(game);
        SolveLevel(game);
        game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
        game.WaitFor(kPlayButton, 60);
        game.WaitUntil("the win to reach the server", Synced, 60);
        Files::Write(Phone() / "seen", fmt::format("{} {}", PassedLevelCount(), Coins()));
      }
      std::_Exit(0);
    };
    ASSERT_EXIT(play(), testing::ExitedWithCode(0), "");
  }

  void PlayOnTabletOffline() {
    const auto play = [this] {
      {
        Driver game{{.data = Tablet(), .offline = true}};
        game.EnterLobby();
        LevelGroupSystem::Instance().DebugJumpLevel(kTabletLevel);
        game.Wait(1);
      }
      std::_Exit(0);
    };
    ASSERT_EXIT(play(), testing::ExitedWithCode(0), "");
  }

  static Seen Read(const std::filesystem::path& file) {
    Seen seen;
    std::istringstream(Files::Read(file)) >> seen.level >> seen.coins;
    return seen;
  }

 private:
  std::filesystem::path _devices = Files::DataFolder() / "devices";
};

TEST_P(ProfileConflict, TheTabletKeepsTheChosenCopyAndSoDoesTheServer) {
  PlayOnPhone();
  PlayOnTabletOffline();
  const Seen phone = Read(Phone() / "seen");
  ASSERT_EQ(LevelsOnServer(), phone.level);

  Driver game{{.data = Tablet()}};
  game.Launch();
  game.WaitFor("UIPopupChooseProgress", 60);
  const int tabletCoins = Coins();
  ASSERT_NE(tabletCoins, phone.coins);
  const std::string server = "UIPopupChooseProgress/Progress1";
  const std::string device = "UIPopupChooseProgress/Progress2";
  EXPECT_EQ(game.TextOf(server + "/Level"), fmt::format("Level {}  on the server", phone.level + 1));
  EXPECT_EQ(game.TextOf(device + "/Level"), fmt::format("Level {}  on this device", kTabletLevel));
  EXPECT_EQ(game.TextOf(server + "/Diamonds"), std::to_string(phone.coins));
  EXPECT_EQ(game.TextOf(device + "/Diamonds"), std::to_string(tabletCoins));

  const bool takesServer = GetParam().takesServer;
  const std::string picked = takesServer ? "Progress1" : "Progress2";
  // Closing the question of whether the player is sure leads back to the choice.
  game.Tap("UIPopupChooseProgress/" + picked + "/Button", Driver::kPatience);
  game.Tap("UIPopupConfirmProgress/ButtonClose", Driver::kPatience);
  game.Tap("UIPopupChooseProgress/" + picked + "/Button", Driver::kPatience);
  game.WaitFor("UIPopupConfirmProgress", Driver::kPatience);
  EXPECT_FALSE(game.Sees(takesServer ? "UIPopupConfirmProgress/Progress2" : "UIPopupConfirmProgress/Progress1"));
  game.Tap("UIPopupConfirmProgress/" + picked + "/Button", Driver::kPatience);
  game.WaitForGone("UIPopupConfirmProgress");

  game.WaitFor(kPlayButton, 60);
  game.WaitUntil("the choice to reach the server", Synced, 60);
  const int level = takesServer ? phone.level : kTabletLevel - 1;
  EXPECT_EQ(game.TextOf(kPlayButton), fmt::format("Level {}", level + 1));
  EXPECT_EQ(game.TextOf(kCoinBar), std::to_string(takesServer ? phone.coins : tabletCoins));
  EXPECT_EQ(LevelsOnServer(), level);
}

INSTANTIATE_TEST_SUITE_P(Choices, ProfileConflict,
                         testing::Values(Choice{"KeepsTheDevicesCopy", false}, Choice{"TakesTheServersCopy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

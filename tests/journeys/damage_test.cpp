#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/loading/loading_controller.h"
#include "app/scenes/scene_fsm.h"
#include "assets/core/asset_utils.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/assets/assets.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/format.h"
#include "engine/data/preferences.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/store_on_disk.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The coins that the played game holds, far from a new player's.
constexpr int kPlayedCoins = 3490;

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
int Keys() { return UserData::Instance().GetRes(ResourceId::Key); }
bool Synced() {
  const StorageManager& storage = StorageManager::Instance();
  return !storage.InConflict() && storage.RemoteVersionACK() >= storage.LocalVersion();
}
fs::path Store() { return Files::DataFolder() / "preferences.db"; }

// A run of the game on this data folder, in a process of its own, as a restart is, that ends as the game does, with
// the store closed. A failure in it fails the test.
void PlayBefore(const std::function<void()>& play) {
  const auto run = [&] {
    play();
    Preferences::Close();
    _exit(EngineErrors::Count() + testing::Test::HasFailure());
  };
  ASSERT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// A game played online: its coins, and the tile levels played, are on this device and on the server.
void PlayOnline(int levelsPlayed = 0) {
  PlayBefore([levelsPlayed] {
    Driver game;
    game.EnterLobby();
    UserData::Instance().AddRes(ResourceId::Coin, kPlayedCoins - Coins(), {});
    if (levelsPlayed > 0) StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(levelsPlayed);
    game.WaitUntil("the coins to reach the server", Synced, 60);
  });
}

void Overwrite() {
  Preferences::Close();
  std::string bytes = Files::Read(Store());
  bytes.replace(0, 16, std::string(16, '\x5A'));
  Files::Write(Store(), bytes);
}

// Bytes flipped in the text of a saved profile, which the store still reads: they were written so.
void FlipText(std::string_view key) {
  std::string text = Preferences::GetString(key);
  for (size_t at = text.size() / 3; at < text.size() / 3 + 24; ++at) text[at] = text[at] == 'A' ? 'B' : 'A';
  Preferences::SetString(key, text);
}

// Both the last save and the one before it: nothing of the profile can be read.
void FlipBothSaves() {
  FlipText(StorageManager::storageKey);
  FlipText(StorageManager::previousKey);
  Preferences::Close();
}

void Empty() {
  Preferences::Close();
  for (const char* name : {"preferences.db", "preferences.db-wal", "preferences.db-shm"}) {
    fs::remove(Files::DataFolder() / name);
  }
}

struct Harm {
  const char* name;
  void (*damage)();
  // Whether the store itself is lost, and so kept aside.
  bool keptAside;
  // Whether the new player that it leaves has a room to lose, so that the server's copy is offered, not taken.
  bool asked;
};
void PrintTo(const Harm& harm, std::ostream* out) { *out << harm.name; }

// Starts after the damage, takes the consent window again if the store lost the answer, and waits for the lobby.
void StartAfter(Driver& game) {
  game.Launch();
  game.StepUntil([&] { return game.CanTap("PrivacyPolicy/AgreeButton") || game.Sees("MainGroup/Play"); }, 60);
  if (game.CanTap("PrivacyPolicy/AgreeButton")) game.Tap("PrivacyPolicy/AgreeButton");
  game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Home; }, 60);
}

// The notice that tells of the lost save, read and closed.
std::string TakeNotice(Driver& game) {
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint", 20);
  const std::string text = game.TextOf("UIPopupNotice/MiddleGroup/TextHint");
  EXPECT_EQ(game.TextOf("UIPopupNotice/TextTitle"), Localized("UI_lost_save_title"));
  game.Tap("UIPopupNotice/ButtonNew");
  game.WaitForGone("UIPopupNotice");
  return text;
}

class DamagedSave : public EngineTest, public testing::WithParamInterface<Harm> {};

// Offline, a lost save starts a new player, with a new player's goods, and says so.
TEST_P(DamagedSave, StartsANewPlayerAndSaysSo) {
  PlayOnline();
  GetParam().damage();
  {
    Driver game({.offline = true});
    StartAfter(game);
    EXPECT_EQ(TakeNotice(game), Localized("UI_lost_save_afresh"));
    EXPECT_EQ(Coins(), GlobalConfigManager::Instance().GetNumValue("InitCoin"));
    EXPECT_EQ(Keys(), GlobalConfigManager::Instance().GetNumValue("InitDeco"));
    EXPECT_EQ(EnergyModel::Instance().EnergyNumber(), EnergyModel::Instance().MaxEnergy());
    EXPECT_EQ(EnergyModel::Instance().MaxEnergy(), 5);
    const fs::path kept = Preferences::KeptDamagedStore();
    EXPECT_EQ(kept.empty(), !GetParam().keptAside);
    if (!kept.empty()) EXPECT_TRUE(fs::exists(kept)) << kept;
    if (!GetParam().keptAside) EXPECT_TRUE(Preferences::HasKey(StorageManager::backupKey));
  }
  // Told once.
  Driver game({.offline = true});
  StartAfter(game);
  game.Wait(3);
  EXPECT_FALSE(game.Sees("UIPopupNotice"));
}

// A game that never reached the server is lost for good: once connected, the player hears that no copy was saved
// online, and plays on as a new player.
TEST_P(DamagedSave, TellsAConnectedPlayerThatNoCopyWasSavedOnline) {
  PlayBefore([] {
    Driver game({.offline = true});
    game.EnterLobby();
    UserData::Instance().AddRes(ResourceId::Coin, kPlayedCoins - Coins(), {});
  });
  GetParam().damage();
  Driver game;
  StartAfter(game);
  EXPECT_EQ(TakeNotice(game), Localized("UI_lost_save_none_online"));
  game.Wait(3);
  EXPECT_FALSE(game.Sees("UIPopupChooseProgress"));
  EXPECT_EQ(Coins(), GlobalConfigManager::Instance().GetNumValue("InitCoin"));
}

// Online, the server's copy comes back, with nothing added to it, also after a second loss. A player who had reached
// no room yet has nothing to lose, and gets it at once; any other is asked.
TEST_P(DamagedSave, BringsBackTheServersCopyWithNothingAdded) {
  PlayOnline(41);
  for (int round = 1; round <= 2; ++round) {
    GetParam().damage();
    const bool asked = GetParam().asked;
    PlayBefore([round, asked] {
      Driver game;
      StartAfter(game);
      EXPECT_THAT(TakeNotice(game),
                  testing::StartsWith(Localized(asked ? "UI_lost_save_offered" : "UI_lost_save_restored")));
      if (asked) {
        const std::string server = "UIPopupChooseProgress/Progress1", device = "UIPopupChooseProgress/Progress2";
        game.WaitFor(server + "/Diamonds", 20);
        EXPECT_EQ(game.TextOf(server + "/Diamonds"), FormatValue(kPlayedCoins, "N0")) << "round " << round;
        EXPECT_EQ(game.TextOf(device + "/Diamonds"), FormatValue(Coins(), "N0")) << "round " << round;
        // Each copy says at which level it stands and where it is kept.
        EXPECT_EQ(game.TextOf(server + "/Level"), "Level 42  on the server") << "round " << round;
        EXPECT_EQ(game.TextOf(device + "/Level"), "Level 1  on this device") << "round " << round;
        EXPECT_EQ(Coins(), GlobalConfigManager::Instance().GetNumValue("InitCoin")) << "round " << round;
        game.Tap(server + "/Button", Driver::kPatience);
        game.Tap("UIPopupConfirmProgress/Progress1/Button", Driver::kPatience);
        // The game loads the copy afresh, as it does whenever the server's copy replaces the one in play.
        game.Tap("UIPopupNotice/ButtonNew", Driver::kPatience);
        game.WaitFor("MainGroup/Play", 60);
      }
      game.Wait(2);
      EXPECT_EQ(Coins(), kPlayedCoins) << "round " << round;
      game.WaitUntil("the copy to be the server's again", Synced, 60);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(, DamagedSave,
                         testing::Values(Harm{"StoreOverwritten", &Overwrite, true, false},
                                         Harm{"BothSavesFlipped", &FlipBothSaves, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage of every kind that a disk or a cut-off write leaves in the store of a game played offline. Each start after it
// keeps the game as played, or as it was one save before, saying so, or tells the player that a new game begins.
class DamagedStore : public EngineTest {
 protected:
  enum class After { Kept, KeptOrTold, ThePrevious, Told };

  struct Case {
    std::string name;
    std::function<void(std::string& bytes)> damage;
    After after;
  };

  void PlayOffline() {
    PlayBefore([] {
      Driver game({.offline = true});
      game.EnterLobby();
      UserData::Instance().AddRes(ResourceId::Coin, kPlayedCoins - Coins(), {});
      game.Wait(3);
    });
    _played = Files::Read(Store());
  }

  void Check(const Case& harm) {
    Preferences::Close();
    for (const char* journal : {"-wal", "-shm"}) fs::remove(Store().string() + journal);
    Files::Write(Store(), _played);
    std::string bytes = _played;
    harm.damage(bytes);
    Files::Write(Store(), bytes);
    const After after = harm.after;
    const std::string name = harm.name;
    PlayBefore([after, name] {
      Driver game({.offline = true});
      StartAfter(game);
      const bool kept = Coins() == kPlayedCoins;
      // A game that is kept may have nothing to tell; one that is not must say so.
      const bool noticed =
          game.StepUntil([&] { return game.Sees("UIPopupNotice/MiddleGroup/TextHint"); }, kept ? 4 : 20);
      const std::string notice = noticed ? TakeNotice(game) : "";
      const bool toldOfThePrevious = notice.starts_with(Localized("UI_lost_save_previous"));
      const bool toldAfresh = notice == Localized("UI_lost_save_afresh");
      switch (after) {
        case After::Kept: EXPECT_TRUE(kept && notice.empty()) << name << ": " << Coins() << ' ' << notice; break;
        case After::ThePrevious: EXPECT_TRUE(kept && toldOfThePrevious) << name << ": " << notice; break;
        case After::Told:
          EXPECT_TRUE(toldAfresh) << name << ": " << notice;
          EXPECT_EQ(Coins(), GlobalConfigManager::Instance().GetNumValue("InitCoin")) << name;
          break;
        case After::KeptOrTold:
          EXPECT_TRUE((kept && (notice.empty() || toldOfThePrevious)) || (!kept && toldAfresh))
              << name << ": " << Coins() << ' ' << notice;
          break;
      }
    });
  }

  std::string _played;
};

// The page that a query names, zeroed.
std::function<void(std::string&)> ZeroThePageOf(const char* which) {
  return [which](std::string& bytes) {
    const int64_t page = AskTheDisk(fmt::format("SELECT rootpage FROM sqlite_master WHERE {}", which));
    const int64_t size = AskTheDisk("PRAGMA page_size");
    ASSERT_GT(page, 0);
    std::fill_n(bytes.begin() + (page - 1) * size, size, '\0');
  };
}

TEST_F(DamagedStore, KeepsTheGameOrSaysWhatWasLost) {
  constexpr int kFlips = 8;
  PlayOffline();
  std::vector<Case> cases = {
      {"the keys' index zeroed", ZeroThePageOf("type = 'index'"), After::Kept},
      {"the last save fails its check",
       [](std::string& bytes) {
         ASSERT_TRUE(ChangeOnTheDisk("UPDATE preferences SET value = value || 'x' WHERE key = 'StorageData'"));
         bytes = Files::Read(Store());
       },
       After::ThePrevious},
      {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, After::KeptOrTold},
      {"its header overwritten", [](std::string& bytes) { bytes.replace(0, 16, std::string(16, '\x5A')); },
       After::Told},
  };
  RandomGenerator offsets(20270102);
  for (int flip = 0; flip < kFlips; ++flip) {
    const int at = offsets.Range(0, static_cast<int>(_played.size()));
    const int bit = offsets.Range(0, 8);
    cases.push_back({fmt::format("bit {} of byte {} flipped", bit, at),
                     [at, bit](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit)); },
                     After::KeptOrTold});
  }
  for (const Case& harm : cases) Check(harm);
}

using EmptiedStore = EngineTest;

// Emptied as a player clearing the game's data would: the server's copy comes back as it was, and a new player's goods
// are not added on top of it, however often it happens.
TEST_F(EmptiedStore, BringsBackTheServersCopyWithNothingOnTop) {
  PlayOnline();
  for (int round = 1; round <= 2; ++round) {
    Empty();
    PlayBefore([round] {
      Driver game;
      StartAfter(game);
      game.Wait(3);
      EXPECT_FALSE(game.Sees("UIPopupNotice"));
      EXPECT_EQ(Coins(), kPlayedCoins) << "round " << round;
      game.WaitUntil("the copy to be the server's again", Synced, 60);
      EXPECT_EQ(Coins(), kPlayedCoins) << "round " << round;
    });
  }
}

struct BundleHarm {
  const char* name;
  std::string bundle;
  void (*damage)(std::string& bytes);
};
void PrintTo(const BundleHarm& harm, std::ostream* out) { *out << harm.name; }

class DamagedBundle : public EngineTest, public testing::WithParamInterface<BundleHarm> {};

// The lobby shows its room and its kit with a downloaded bundle cut short or flipped, and the bundle is whole again; so
// is one that only a level opens, which the start finds damaged by its size or its ends.
TEST_P(DamagedBundle, GivesWayToTheOneThatCameWithTheGame) {
  PlayOnline();
  const std::string file = FilePathTools::GetBundleLoadPath(GetParam().bundle);
  std::string bytes = Files::Read(file);
  const std::string whole = bytes;
  GetParam().damage(bytes);
  Files::Write(file, bytes);

  Driver game;
  game.Launch();
  game.WaitFor("MainGroup/Play", 60);
  game.Wait(3);
  EXPECT_TRUE(Files::Read(file) == whole);
}

void CutInHalf(std::string& bytes) { bytes.resize(bytes.size() / 2); }
void FlipInTheMiddle(std::string& bytes) {
  for (size_t at = bytes.size() / 2; at < bytes.size() / 2 + 64; ++at) bytes[at] = static_cast<char>(~bytes[at]);
}
void FlipNearTheEnd(std::string& bytes) { bytes[bytes.size() - 7] ^= 0x10; }
void Grow(std::string& bytes) { bytes += std::string(100, '\0'); }

INSTANTIATE_TEST_SUITE_P(
    , DamagedBundle,
    testing::Values(BundleHarm{"RoomCutShort", "roomres/spriteatlas/remote/79008/hd.ab", &CutInHalf},
                    BundleHarm{"RoomFlipped", "roomres/spriteatlas/remote/79008/hd.ab", &FlipInTheMiddle},
                    BundleHarm{"KitCutShort", "spriteatlas/kit/hd.ab", &CutInHalf},
                    BundleHarm{"KitFlipped", "spriteatlas/kit/hd.ab", &FlipInTheMiddle},
                    BundleHarm{"LevelCutShort", "prefabs/uigame.ab", &CutInHalf},
                    BundleHarm{"LevelFlippedNearTheEnd", "prefabs/uigame.ab", &FlipNearTheEnd},
                    BundleHarm{"LevelGrown", "prefabs/uigame.ab", &Grow}),
    [](const auto& info) { return std::string(info.param.name); });

// The saved copy of the version file as a build with other content finds it: written by another build, with other
// bundles.
void AsAnEarlierBuildLeftIt() {
  const VersionInfoPtr saved = VersionManager::LoadVersionFileInDownloadPath();
  ASSERT_TRUE(saved);
  saved->UniqueID = "an earlier build";
  for (const auto& [groupName, group] : saved->ResGroups) {
    for (auto& [name, bundle] : group->AssetBundles) bundle.HashString += "-earlier";
  }
  Files::Write(FilePathTools::GetBundleLoadPath(VersionManager::kVersionFileName), saved->ToText());
}

// Every bundle of the game's own package is on the disk, and each bundle there has the digest that the saved copy of
// the version file gives; the copy is this build's.
void ExpectTheDownloadsWhole() {
  const VersionInfoPtr saved = VersionManager::LoadVersionFileInDownloadPath();
  ASSERT_TRUE(saved);
  int present = 0, whole = 0;
  for (const auto& [groupName, group] : saved->ResGroups) {
    for (const auto& [name, bundle] : group->AssetBundles) {
      const auto md5 = AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(name));
      present += md5.has_value();
      whole += md5 == bundle.Md5;
    }
  }
  EXPECT_EQ(whole, present);
  int shipped = 0;
  for (const std::string& name : AssetConfigController::Instance().GetInInitialPacketPaths()) {
    shipped += FilePathTools::IsFileExists(name + ".ab");
  }
  EXPECT_EQ(shipped, std::ssize(AssetConfigController::Instance().GetInInitialPacketPaths()));
  EXPECT_FALSE(VersionManager::IsNeedPatchVersionAfterOverLayInstall());
}

// A start that reaches the home offline, with every picture: a missing one fails the run.
void ReachHome() {
  PlayBefore([] {
    Driver game({.offline = true});
    StartAfter(game);
    game.Wait(2);
  });
}

using KilledUpdate = EngineTest;

// The first start of a build with new content is killed as it puts each of its files in place, and before the first:
// the start after it reaches the home with its pictures, and leaves every bundle whole.
TEST_F(KilledUpdate, IsFollowedByAStartThatReachesTheHomeWithItsPictures) {
  ReachHome();
  const int exported = static_cast<int>(AssetConfigController::Instance().GetInInitialPacketPaths().size());
  // The earlier build's files removed, a bundle copied, half of them, the last, the version file written.
  for (const int step : {0, 1, exported / 2, exported, exported + 1}) {
    AsAnEarlierBuildLeftIt();
    const auto dieAtTheStep = [step] {
      int reached = 0;
      Faults::OnStep([&](Faults::Step kind, std::string_view) {
        if (kind == Faults::Step::Updated && reached++ == step) raise(SIGKILL);
      });
      Driver game({.offline = true});
      game.Launch();
      game.WaitFor("MainGroup/Play", 60);
      _exit(0);
    };
    ASSERT_EXIT(dieAtTheStep(), testing::KilledBySignal(SIGKILL), "") << "step " << step;
    ReachHome();
    ExpectTheDownloadsWhole();
  }
}

struct WrongKind {
  const char* name;
  void (*put)();
};
void PrintTo(const WrongKind& kind, std::ostream* out) { *out << kind.name; }

class WrongKindInPlace : public EngineTest, public testing::WithParamInterface<WrongKind> {};

// What stands where the downloads or a bundle should be and is of another kind gives way to them.
TEST_P(WrongKindInPlace, GivesWayToTheDownloads) {
  ReachHome();
  GetParam().put();
  ReachHome();
  ExpectTheDownloadsWhole();
}

void FileForTheFolder() {
  const fs::path folder = Files::DataFolder() / "DownLoad";
  fs::remove_all(folder);
  Files::Write(folder, "x\n");
}

void FolderForEachBundle() {
  const VersionInfoPtr saved = VersionManager::LoadVersionFileInDownloadPath();
  ASSERT_TRUE(saved);
  for (const auto& [groupName, group] : saved->ResGroups) {
    for (const auto& [name, bundle] : group->AssetBundles) {
      const fs::path file = FilePathTools::GetBundleLoadPath(name);
      fs::remove(file);
      fs::create_directories(file / "inside");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, WrongKindInPlace,
                         testing::Values(WrongKind{"FileForTheDownloadFolder", &FileForTheFolder},
                                         WrongKind{"FolderForEachBundle", &FolderForEachBundle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's content as the build packed it, but with one bundle missing from the package: the rest are links to the
// build's own files.
class PackageWithout {
 public:
  explicit PackageWithout(std::string bundle) : _bundle(std::move(bundle)) {
    for (const auto& entry : fs::recursive_directory_iterator(_kept)) {
      const fs::path place = _folder / fs::relative(entry.path(), _kept);
      if (entry.is_directory()) {
        fs::create_directories(place);
      } else {
        fs::create_symlink(entry.path(), place);
      }
    }
    fs::remove(_folder / "assetpack" / _bundle);
    Assets::SetContentFolder(_folder);
  }
  ~PackageWithout() {
    Assets::SetContentFolder(_kept);
    fs::remove_all(_folder);
  }
  // As a new install brings it.
  void PutBack() const { fs::create_symlink(_kept / "assetpack" / _bundle, _folder / "assetpack" / _bundle); }

 private:
  std::string _bundle;
  fs::path _kept = Assets::ContentFolder();
  fs::path _folder = TestFolder() / "package";
};

using LostDownload = EngineTest;

// A downloaded bundle, one that the game's own package lacks, gone when a window asks for it: online it is downloaded
// again at once, whole; offline the player is told in words that it needs a download.
TEST_F(LostDownload, IsFetchedAgainAtOnceOrSaidToNeedADownload) {
  const std::string bundle = "spriteatlas/winstreak/hd.ab";
  const auto lose = [&] {
    ResourcesManager::Instance().AssetBundleCache().Unload(bundle, true);
    fs::remove(FilePathTools::GetBundleLoadPath(bundle));
    ResourcesManager::Instance().LoadResource<SpriteAtlas>("SpriteAtlas/WinStreak/hd/WinStreak");
  };
  PlayBefore([&] {
    Driver game({.offline = true});
    game.EnterLobby();
    lose();
    game.WaitFor("UIPopupDownLoadFail", 5);
    EXPECT_FALSE(FilePathTools::IsFileExists(bundle));
  });
  Driver game;
  game.EnterLobby();
  lose();
  game.WaitUntil("the bundle to come again", [&] { return FilePathTools::IsFileExists(bundle); }, 5);
  EXPECT_EQ(AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(bundle)),
            VersionManager::Instance().GetAssetBundleInfo(bundle).Md5);
  EXPECT_FALSE(game.Sees("UIPopupDownLoadFail"));
}

using StalledLoading = EngineTest;

// The server does not answer, and the dialog that would say so cannot be made, for its bundle is neither downloaded
// nor in the package: within seconds the loading says that it has stopped and why, and tries again when asked, which
// once the game is whole again shows the dialog.
TEST_F(StalledLoading, SaysWithinSecondsWhatStoppedItAndTriesAgain) {
  const std::string notice = "prefabs/common.ab";
  ReachHome();
  const PackageWithout package(notice);
  fs::remove(FilePathTools::GetBundleLoadPath(notice));

  Driver game({.server = false});
  game.Launch();
  const std::string reason = "UILoading/Failed/Panel/Reason";
  game.WaitFor(reason, LoadingController::kStallSeconds + 20);
  EXPECT_EQ(game.TextOf(reason), Localized("UI_loading_failed_files"));
  EXPECT_EQ(game.TextOf("UILoading/Failed/Panel/Title"), Localized("UI_loading_failed_title"));

  package.PutBack();
  game.Tap("UILoading/Failed/Panel/Retry");
  game.WaitFor("UIPopupNotice/=OK", 60);
  EXPECT_FALSE(game.Sees("UILoading/Failed"));
  game.Tap("UIPopupNotice/=OK");
  game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Home; }, 60);
  EXPECT_TRUE(TookEngineError("Common/UIPopupNotice"));
}

}  // namespace
}  // namespace velmora

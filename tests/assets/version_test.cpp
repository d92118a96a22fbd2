/*
 * Runs the version check against packed builds on disk and judges it by what lies in the data
 * folder afterwards. The fixture installs a small build whose Configs ship inside the package and
 * whose Rooms have to be downloaded. The start-up tests then pack a newer build, remove or spoil a
 * file, or plant a record, and start again. State passes from one start to the next through the
 * data folder, so files must be in place before the start that is to see them. The tests after the
 * fixture's own parse version texts or copy a file directly, without a packed build.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include "assets/core/asset_utils.h"
#include "engine/core/files.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/configuration_controller.h"
#include "packed_test.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

using FilePathTools::GetBundleLoadPath;
using FilePathTools::IsFileExists;
using testing::ElementsAre;
using testing::IsEmpty;

class VersionTest : public PackedTest {
 protected:
  VersionTest() {
    // Each folder below Rooms becomes a bundle of its own, rooms/one.ab and rooms/two.ab, in the
    // group Scene. Configs has no line in the list and lands in the group Data as configs.ab.
    Install({{"f/Configs/a.txt", "old"},
             {"f/Rooms/One/r.txt", "1"},
             {"f/Rooms/Two/r.txt", "2"},
             {"f/f.bundles", "Rooms Scene download single"}});
  }

  static VersionManager& Versions() { return VersionManager::Instance(); }

  void Download(const std::string& bundle) {
    // Copies the published file to where a download would end up, but touches no version record. A
    // test that needs the record updated has to do that itself.
    FilePathTools::CopyFile(Out() / "server/android/v1_0_0" / bundle, GetBundleLoadPath(bundle));
  }
  // Parsed afresh at each call, so after another Pack it describes the newer build.
  VersionInfoPtr Published() { return VersionInfo::Parse(Files::Read(Out() / "server/android/Version.1.txt")); }
};

TEST_F(VersionTest, AFirstStartExportsTheInitialPackageOnce) {
  EXPECT_TRUE(Versions().ProtectMode());
  EXPECT_TRUE(Versions().IsVersionInfoValid());
  EXPECT_EQ(TextAt("Configs/a"), "old");
  // Rooms is marked as download, so the first export must leave its bundles out.
  EXPECT_FALSE(IsFileExists("rooms/one.ab"));
  EXPECT_EQ(AssetUtils::BuildFileMd5(GetBundleLoadPath("configs.ab")),
            Published()->GetAssetBundleMd5("Data", "configs.ab"));

  // A bundle that went missing since comes back from the package at the next start.
  std::filesystem::remove(GetBundleLoadPath("configs.ab"));
  // The version file from the first start is still there, so this is no first install and
  // ProtectMode turns false, yet the missing bundle has to be noticed and restored.
  Start();
  EXPECT_FALSE(Versions().ProtectMode());
  EXPECT_EQ(AssetUtils::BuildFileMd5(GetBundleLoadPath("configs.ab")),
            Published()->GetAssetBundleMd5("Data", "configs.ab"));
}

TEST_F(VersionTest, ANewBuildShowsAndKeepsOnlyTheDownloadsThatStillMatch) {
  Download("rooms/one.ab");
  Download("rooms/two.ab");
  // Only Two changes between the builds. The downloaded rooms/one.ab therefore still has the
  // published content and is kept, while rooms/two.ab is outdated and must be deleted rather than
  // shown.
  Install({{"f/Configs/a.txt", "new"}, {"f/Rooms/Two/r.txt", "two"}});
  EXPECT_EQ(TextAt("Configs/a"), "new");
  EXPECT_EQ(TextAt("Rooms/One/r"), "1");
  EXPECT_FALSE(IsFileExists("rooms/two.ab"));

  // Reads the record back from disk, which shows that the kept download was also written down as
  // present.
  const VersionInfoPtr saved = VersionManager::LoadVersionFileInDownloadPath();
  EXPECT_EQ(saved->FindBundle("rooms/one.ab")->State, AssetState::ExistInDownLoad);
  // With another build id and engine version in the saved record, even a download that matched a
  // moment ago is dropped at the next start.
  saved->UniqueID = "another";
  saved->EngineVersion = "0.9.0f1";
  Files::Write(GetBundleLoadPath("Version.txt"), saved->ToText());
  Start();
  EXPECT_FALSE(IsFileExists("rooms/one.ab"));
  EXPECT_EQ(TextAt("Configs/a"), "new");
}

TEST_F(VersionTest, ATornVersionFileCountsAsMissing) {
  // The JSON breaks off in the middle, as after an interrupted write. It must lead to a first
  // install, not to an error or a half-read record.
  Files::Write(GetBundleLoadPath("Version.txt"), R"({"Version":"v1)");
  EXPECT_TRUE(VersionManager::IsFirstInstall());
  Start();
  // The start has written a whole record that agrees with the package, so no patch is due.
  EXPECT_FALSE(VersionManager::IsNeedPatchVersionAfterOverLayInstall());
}

TEST_F(VersionTest, AFailedExportIsTriedAgain) {
  // Pack alone changes the shipped content without starting the game, which leaves time to take
  // the bundle away before the export looks for it.
  ASSERT_EQ(Pack({{"f/Configs/a.txt", "new"}}), "");
  const auto bundle = Out() / "assetpack/configs.ab";
  std::filesystem::rename(bundle, Out() / "away");
  Start();
  // The old text must not show either: the outdated bundle is not passed off as the new one.
  EXPECT_EQ(TextAt("Configs/a"), "(none)");
  std::filesystem::rename(Out() / "away", bundle);
  // Works only if the failed export was not recorded as done.
  Start();
  EXPECT_EQ(TextAt("Configs/a"), "new");
}

TEST_F(VersionTest, AFullDiskIsToldOnceAndTheExportRepeated) {
  ASSERT_EQ(Pack({{"f/Configs/a.txt", "new"}}), "");
  // Writing to /dev/full fails with "no space left". The copy writes to a draft named after its
  // target plus ".copy", so links planted under those names make two bundles fail, and two
  // failures must still open a single window.
  for (const char* draft : {"configs.ab.copy", "configs/localeconfig.ab.copy"})
    std::filesystem::create_symlink("/dev/full", GetBundleLoadPath(draft));
  const auto windows = std::make_shared<int>(0);
  Engine::Instance().Reset();
  EventManager::Instance().Subscribe<ConfirmWindowEvent>(Guard(windows, [count = windows.get()] { ++*count; }));
  const RoutineHandle check = StartGlobalRoutine(Versions().RunFirstStartCheck());
  // Nothing here answers the window, yet the check has to come to an end.
  EXPECT_TRUE(StepUntil([&] { return !check; }));
  EXPECT_EQ(*windows, 1);

  // The test does not remove the links itself, so they must not stand in the way of the repeated
  // export.
  Start();
  EXPECT_EQ(TextAt("Configs/a"), "new");
}

// A test's content and data folder share a file system: the export gives the shipped bundles second names there
// rather than copies. Neither a bundle replaced in the data folder, nor an export again over the same names, nor one
// over the draft that a cut export left, changes the shipped bytes or leaves a draft behind.
TEST_F(VersionTest, AnExportThatSharesTheShippedBundlesNeverWritesIntoThem) {
  namespace fs = std::filesystem;
  const std::string shipped = Out() / "assetpack/configs.ab";
  const std::string exported = GetBundleLoadPath("configs.ab");
  const std::string draft = exported + ".copy";
  const std::string bytes = Files::Read(shipped);
  // True only when both names lead to the same file, not when two files merely have equal bytes.
  EXPECT_TRUE(fs::equivalent(shipped, exported));

  const RoutineHandle again = StartGlobalRoutine(Versions().CheckInInitialPacketExport(/*force=*/true));
  EXPECT_TRUE(StepUntil([&] { return !again; }));
  EXPECT_TRUE(fs::equivalent(shipped, exported));
  EXPECT_FALSE(fs::exists(draft));

  // The write has to put a new file under the name. Writing in place would change the shipped
  // bundle through the shared one.
  Files::Write(exported, "a bundle of its own");
  EXPECT_EQ(Files::Read(shipped), bytes);

  // The draft is now a second name of the shipped file, so a copy that opened it for writing would
  // empty the shipped bundle. CopyFile must drop the stale draft first, and it makes a real copy,
  // not a link.
  fs::create_hard_link(shipped, draft);
  FilePathTools::CopyFile(shipped, exported);
  EXPECT_EQ(Files::Read(shipped), bytes);
  EXPECT_EQ(Files::Read(exported), bytes);
  EXPECT_FALSE(fs::equivalent(shipped, exported));
  EXPECT_FALSE(fs::exists(draft));
}

TEST_F(VersionTest, ListsAndRecordsUpdates) {
  // Nothing in Scene is on disk, yet asking for the whole group lists nothing. A missing bundle is
  // listed once it is asked for by name.
  EXPECT_THAT(Versions().GetUpdateFiles("Data"), IsEmpty());
  EXPECT_THAT(Versions().GetUpdateFiles("Scene"), IsEmpty());
  EXPECT_THAT(Versions().GetUpdateFiles("Scene", "rooms/one.ab"), ElementsAre("rooms/one.ab"));

  ASSERT_EQ(Pack({{"f/Configs/a.txt", "new"}, {"f/Extra/e.txt", "e"}, {"f/more.bundles", "Extra Late download"}}), "");
  Versions().SetRemoteVersion(Published());
  EXPECT_THAT(Versions().GetUpdateFiles("Data", "configs.ab"), ElementsAre("configs.ab"));
  // Late exists only in the newer published version, and there the whole group is listed without
  // naming a bundle.
  EXPECT_THAT(Versions().GetUpdateFiles("Late"), ElementsAre("extra.ab"));

  const std::vector<std::string> bundles{"configs.ab", "extra.ab"};
  for (const std::string& bundle : bundles) Download(bundle);
  // Comes after the files are in place. It takes the remote entries over into the local record,
  // and the last check reads that record from disk to see that it was saved.
  Versions().RefreshRemoteToLocal(bundles);
  for (const char* group : {"Data", "Late"}) EXPECT_THAT(Versions().GetUpdateFiles(group), IsEmpty());
  EXPECT_TRUE(VersionManager::LoadVersionFileInDownloadPath()->GetVersionItemInfo("Late")->UpdateWholeGroup);
}

// Builds a version text with one group and one bundle. Both arguments are pasted in as raw JSON,
// so escapes in a name are resolved by the parser and `more` has to begin with a comma. Doubled
// braces stand for single ones in the format string.
VersionInfoPtr WithBundle(std::string_view name, std::string_view more = "") {
  return VersionInfo::Parse(fmt::format(
      R"({{"Version":"v2","ResGroups":{{"G":{{"AssetBundles":{{"{0}":{{"AssetBundleName":"{0}"{1}}}}}}}}},
          "ResPublicLibraryCommits":[{{"CustomName":"lib","Res_Server_URL_Beta":"http://beta","Commit":"c7"}}]}})",
      name, more));
}

TEST(VersionInfo, RefusesNamesThatLeaveTheDownloadFolder) {
  for (const char* name : {"ui/common.ab", "a..b.ab"}) EXPECT_TRUE(WithBundle(name)) << name;
  // Through the JSON escapes the last two names reach the check as a\..\..\x, with backslashes,
  // and as a name holding a zero character. Two dots inside a longer name, as in a..b.ab above,
  // are no step upwards.
  for (const char* name : {"", ".", "/etc/x", "../x", "a/../../x", R"(a\\..\\..\\x)", R"(a\u0000b)"})
    EXPECT_FALSE(WithBundle(name)) << name;
  // Names of dependencies are held to the same rule as the bundle's own.
  EXPECT_FALSE(WithBundle("a.ab", R"(,"DependenciesBundleNames":["../b.ab"])"));
  for (const char* text : {"", "null", "[]", R"({"ResGroups":{"G":null}})"})
    EXPECT_FALSE(VersionInfo::Parse(text)) << text;
}

// The same text read twice gives two records: what one reader changes, down to a bundle of a group, the other keeps.
TEST(VersionInfo, EachReadingOfATextIsARecordOfItsOwn) {
  const VersionInfoPtr first = WithBundle("a.ab"), second = WithBundle("a.ab");
  ASSERT_TRUE(first && second);
  first->GetVersionItemInfo("G")->AssetBundles.Find("a.ab")->State = AssetState::ExistInDownLoad;
  first->GetVersionItemInfo("G")->Version = "changed";
  first->Add("H", std::make_shared<VersionItemInfo>());
  first->UniqueID = "changed";

  // Read after the changes, so it would show them if parsed records were kept and handed out
  // again; `second`, read before, would show them if the two shared their parts.
  const VersionInfoPtr third = WithBundle("a.ab");
  for (const VersionInfoPtr& unchanged : {second, third}) {
    EXPECT_EQ(unchanged->GetVersionItemInfo("G")->AssetBundles.Find("a.ab")->State, AssetState::NotExist);
    EXPECT_EQ(unchanged->GetVersionItemInfo("G")->Version, "");
    EXPECT_FALSE(unchanged->GetVersionItemInfo("H"));
    EXPECT_EQ(unchanged->UniqueID, "");
  }
  // And a refused text stays refused the second time.
  EXPECT_FALSE(WithBundle("../x"));
  EXPECT_FALSE(WithBundle("../x"));
}

TEST(VersionInfo, GivesTheAddressesOfBundles) {
  const Kept keptSettings(ConfigurationController::Instance());
  ConfigurationController::Instance().version = VersionStatus::DEBUG;
  ConfigurationController::Instance().OverrideServers("http://api", "http://res/");
  const auto outside = [](std::string_view library) {
    return WithBundle(
        "a.ab",
        fmt::format(R"(,"FromOutside":true,"AssetBundleNameOutside":"{}","AssetBundlePathOutside":"p.ab")", library));
  };
  // The folder v2 is the record's own Version, and the slash that ends the server address is not
  // doubled.
  EXPECT_EQ(WithBundle("a.ab")->GetAssetBundleUrl("a.ab"), "http://res/android/v2/a.ab");
  EXPECT_EQ(outside("lib")->GetAssetBundleUrl("a.ab"), "http://beta/android/c7/v10000_0_1/p.ab");
  EXPECT_FALSE(outside("other")->GetAssetBundleUrl("a.ab"));
}

// The shipped content and the data folder often lie on different file systems, and a bundle spans many of the
// copy's steps: the copy is the same bytes whichever way the kernel takes.
TEST(BundleCopies, AreTheSameBytesAcrossFileSystemsAndSteps) {
  // 2,621,447 bytes: the odd seven make the last step a short one.
  std::string bytes((5 << 20) / 2 + 7, '\0');
  // The pattern repeats after 251 bytes, a length that does not divide into power-of-two blocks,
  // so a block written twice or in the wrong place shows up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
  const std::filesystem::path shipped = std::filesystem::temp_directory_path() / fmt::format("bundle-{}.ab", getpid());
  Files::Write(shipped, bytes);
  // The folder "copied" is not created here; the copy has to do it.
  const std::string copy = (Files::DataFolder() / "copied/bundle.ab").string();
  FilePathTools::CopyFile(shipped, copy, /*flush=*/true);
  std::filesystem::remove(shipped);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
  EXPECT_TRUE(Files::Read(copy) == bytes);
  EXPECT_FALSE(std::filesystem::exists(copy + ".copy"));
}

}  // namespace
}  // namespace velmora

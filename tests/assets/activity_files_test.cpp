/*
 * Packs small contents and follows an activity's files from the packer to the player. They stay
 * out of the game's own package and lie on the server under names that carry their path, tag and
 * digest; a run of the activity lists them, fetches what is missing and can then load it. The name
 * tests need no packed files and call the path helpers directly.
 */
#include <gmock/gmock.h>

#include "assets/core/asset_utils.h"
#include "assets/packed_test.h"
#include "engine/core/files.h"
#include "framework/settings/configuration_controller.h"
#include "liveops/core/activities/activity_resources.h"
#include "server/local_server.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::SizeIs;

// A fair whose windows are an activity's files, beside a table of the initial package.
class ActivityFiles : public PackedTest {
 protected:
  ActivityFiles() {
    // Read from the game's content, before the test's own replaces it.
    ConfigurationController::Instance();
    // The line in f.bundles marks only the fair as an activity's; the rules have no such line.
    Install({{"f/Configs/Rules/r.txt", "rules"},
             {"f/Events/Fair/sign.txt", "fair"},
             {"f/f.bundles", "Events/Fair  Fair  activity"}});
  }

  fs::path Activities() const { return Out() / "server/android/activities"; }
  // Reads the list afresh at each call, so it also shows what a second packing wrote.
  std::vector<std::string> Listed() const {
    return Strings::SplitNonEmpty(Files::Read(Activities() / "Fair.files"), '\n');
  }
};

TEST_F(ActivityFiles, AreOnlyOnTheServerUnderTheNamesThatTheListGives) {
  EXPECT_EQ(TextAt("Configs/Rules/r"), "rules");
  EXPECT_FALSE(fs::exists(Out() / "assetpack/events/fair.ab"));
  EXPECT_FALSE(FilePathTools::IsFileExists("events/fair.ab"));

  ASSERT_THAT(Listed(), SizeIs(1));
  const std::string name = Listed().front();
  EXPECT_EQ(FilePathTools::ActivityFileBundle(name), "events/fair.ab");
  // The name ends in the file's digest, which the download checks.
  const std::string md5 = AssetUtils::BuildFileMd5((Activities() / name).string()).value_or("");
  EXPECT_THAT(name, testing::EndsWith("_" + md5 + ".ab"));

  // Other contents, another tag: a player who has the old file fetches the new one.
  ASSERT_EQ(Pack({{"f/Events/Fair/sign.txt", "fair, again"}}), "");
  ASSERT_THAT(Listed(), SizeIs(1));
  // A marker holds the path and the tag but not the digest, so this shows that the tag itself has
  // changed.
  EXPECT_NE(FilePathTools::ActivityFileMarker(Listed().front()), FilePathTools::ActivityFileMarker(name));
  EXPECT_FALSE(fs::exists(Activities() / name)) << "the old file is left on the server";
}

TEST_F(ActivityFiles, AreFetchedForTheirRunAndThenLoad) {
  LocalServer server(LocalServer::Options{.resourceFolder = Out() / "server"});
  ConfigurationController::Instance().OverrideServers(server.Url(), server.Url() + "/res/");
  ActivityResHotUpdate files;
  files.SetFiles("fair_12", Listed());
  files.Watch("fair_12");
  files.CheckActivityResState();
  // Guards the wait below, which would prove nothing if the files counted as downloaded from the
  // start.
  EXPECT_FALSE(files.IsActivityResourcesDownloaded("fair_12"));

  files.DownloadMissing();
  EXPECT_TRUE(StepUntil([&] { return files.IsActivityResourcesDownloaded("fair_12"); }));
  Resources().Clear();
  EXPECT_EQ(TextAt("Events/Fair/sign"), "fair");
}

TEST(ActivityFileNames, RefuseAPathThatTheNameCannotCarry) {
  // Slashes become underscores in the name, so "big_fair" would read back as "big/fair". Such a
  // path gets an empty name.
  EXPECT_EQ(FilePathTools::ActivityFileName("ui/big_fair.ab", "t", "m"), "");
  EXPECT_EQ(FilePathTools::ActivityFileName("ui/fair.ab", "t", "m"), "ui_fair_t_m.ab");
  // The last two parts are the tag and the digest. The first two names have no path left before
  // them, the third has the wrong extension, and the last has only empty parts.
  for (const char* name : {"fair.ab", "t_m.ab", "ui_fair_t_m.txt", "___.ab"}) {
    EXPECT_EQ(FilePathTools::ActivityFileBundle(name), "") << name;
  }
}

TEST(ActivityFileNames, TheThreeDModeMarksItsFilesApartAndTakesAnyExtension) {
  // The given suffix replaces the extension, and the tag follows it. Any extension still means one
  // of two letters here: ".xy" passes, ".xyz" or none does not. Parts that are empty or ".." are
  // refused, as they would turn into "/x" or "../../x".
  const struct {
    const char* name;
    bool anyExtension;
    const char* marker;
  } cases[] = {{"ui_fair_t1_m5.ab", false, "ui/fair.dy.t1"},
               {"ui_fair_t1_m5.ab", true, "ui/fair.dy.t1"},
               {"ui_fair_t1_m5.xy", true, "ui/fair.dy.t1"},
               {"ui_fair_t1_m5.xy", false, ""},
               {"ui_fair_t1_m5.xyz", true, ""},
               {".._.._x_t1_m5.ab", true, ""},
               {"_x_t1_m5.ab", true, ""},
               {"ui_fair_t1_m5", true, ""}};
  for (const auto& [name, anyExtension, marker] : cases) {
    EXPECT_EQ(FilePathTools::ActivityFileMarker(name, ".dy", anyExtension), marker) << name;
  }
  EXPECT_EQ(FilePathTools::SplitActivityFileName("ui_fair_t1_m5.xy", true).bundle, "ui/fair.ab");
  EXPECT_EQ(FilePathTools::ActivityFileMarker("ui_fair_t1_m5.ab"), "ui/fair.ab.t1");
}

class ActivityFilePaths : public PackedTest {};

TEST_F(ActivityFilePaths, WithAnUnderscoreAreRefused) {
  // The packer stops with an error, so a name that cannot be read back never reaches the server.
  EXPECT_THAT(Pack({{"f/Events/Big_Fair/sign.txt", "fair"}, {"f/f.bundles", "Events  Fair  activity"}}),
              HasSubstr("\"_\""));
}

}  // namespace
}  // namespace velmora

/*
 * Plays downloads against a local server and checks what lands on disk, what callers are told and
 * how often the server was asked. The Downloads fixture installs one package, publishes a newer
 * one and points the game at it. Most tests then load the version files, since the digest that a
 * request needs comes from the remote version, and step the engine until callbacks have filled the
 * results. The managers are singletons that outlast a test, so the fixture puts the settings and
 * the analytics port back. The Patches tests at the end use no server: they install signed patches
 * and look at which ones get loaded.
 */
#include <gmock/gmock.h>
#include <openssl/evp.h>

#include "assets/core/asset_utils.h"
#include "assets/downloads/download_manager.h"
#include "assets/dynamic/custom_download_subsystem.h"
#include "assets/dynamic/dynamic_download_manager.h"
#include "assets/dynamic/new_deco_asset_manager.h"
#include "assets/dynamic/online_img_manager.h"
#include "assets/hotfix_manager.h"
#include "assets/packed_test.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "framework/crypto/encoding.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/asset_config_controller.h"
#include "platform/patch_runtime.h"
#include "proto/others.pb.h"
#include "support/kept_slots.h"
#include "support/server_test.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Keeps a room download's endings in the order they came; progress is dropped, so a test can
// compare the endings alone.
struct HeardEnds : DownloadingListener {
  void OnDownloadVersionFileFailed() override { ends.push_back("version failed"); }
  void OnDownloadResFailed() override { ends.push_back("failed"); }
  void OnDownloadFinished() override { ends.push_back("finished"); }
  void OnDownloading(float) override {}

  std::vector<std::string> ends;
};

// A game installed with "old" in Configs/News, whose server has since published "new" and a room's files.
class Downloads : public PackedTest {
 protected:
  static constexpr auto kBundle = "configs/news.ab";

  Downloads() {
    auto& settings = ConfigurationController::Instance();
    Install({{"game/Configs/News/today.txt", "old"}});
    // The folder lasts the process, and an earlier test in it installed the game there too.
    fs::remove_all(Installed());
    // Pack writes into Out() again, so the old package has to be copied away before it runs. With
    // the copy as the content folder, the game holds "old" while the server offers "new".
    fs::copy(Out(), Installed(), fs::copy_options::recursive);
    EXPECT_EQ(Pack({{"game/Configs/News/today.txt", "new"},
                    {"game/Far/Room7/sofa.txt", "sofa"},
                    {"game/game.bundles", "Far Asmr download single"}}),
              "");
    Assets::SetContentFolder(Installed());
    server.emplace(LocalServer::Options{.resourceFolder = Out() / "server"});
    settings.OverrideServers(server->Url(), server->Url() + "/res/");
    Versions().EndProtect();
  }

  static fs::path Installed() { return TestFolder() / "installed"; }
  static VersionManager& Versions() { return VersionManager::Instance(); }
  fs::path OnServer(const std::string& path) const { return Out() / "server/android" / path; }

  // Steps the engine until the callback has answered. If stepping ends without an answer, value()
  // throws, so a load that hangs cannot pass for one that reported failure.
  static bool LoadVersions() {
    std::optional<bool> loaded;
    Versions().LoadVersionFile([&](bool success) { loaded = success; });
    StepUntil([&] { return loaded.has_value(); });
    return loaded.value();
  }

  // By default with the digest that the server published.
  DownloadInfoPtr Request(std::string md5 = {}) {
    // The remote version is dereferenced here, so a test must have loaded the versions before it
    // asks without a digest of its own.
    if (md5.empty()) md5 = Versions().GetRemoteVersion()->FindBundle(kBundle)->Md5;
    return DownloadManager::Instance().DownloadInSeconds(
        kBundle, md5, [this](const DownloadInfo& info) { results.push_back(info.result); });
  }

  // Drops the loaded resources first, so that the text comes from the bundle now on disk and not
  // from one opened earlier.
  static std::string News() {
    Resources().Clear();
    return TextAt("Configs/News/today");
  }

  std::string Published() const { return Files::Read(OnServer(Versions().GetResRootVersion() + "/" + kBundle)); }
  static std::string SavedFile() { return FilePathTools::GetBundleLoadPath(kBundle); }
  // Where the bytes of an unfinished download wait for the next try. Tests write here before a
  // request to play an earlier run that was cut off.
  static std::string TempFile() { return SavedFile() + ".temp"; }

  // Optional so that a test can destroy the server halfway and leave its address with nobody
  // listening.
  std::optional<LocalServer> server;
  // The game's own, put back for the tests after this one in the same process.
  Kept<ConfigurationController> keptSettings{ConfigurationController::Instance()};
  // Members are set up in the order they are declared: the port has to be kept before the next
  // line replaces it.
  KeptPort<NetworkAnalyticsPort> keptAnalytics{networkAnalytics};
  RecordedAnalytics& analytics = networkAnalytics.Emplace<RecordedAnalytics>();
  std::vector<DownloadResult> results;
};

TEST_F(Downloads, ResumeWhatAKilledRunLeft) {
  ASSERT_TRUE(LoadVersions());
  EXPECT_THAT(Versions().GetUpdateFiles("Data"), ElementsAre(kBundle));
  // The first 40 bytes, 0 to 39, are already there, so the transfer has to ask for the range that
  // starts at byte 40.
  Files::Write(TempFile(), Published().substr(0, 40));

  Request();
  Request();
  StepSeconds(1);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Success, DownloadResult::Success));
  // One asks for the size and one for the bytes: the second request shares the first one's
  // download and still gets its own answer.
  ASSERT_EQ(server->Received(kBundle).size(), 2);
  EXPECT_THAT(server->Received(kBundle).back().headers["range"], StartsWith("bytes=40-"));
  EXPECT_EQ(News(), "new");
}

TEST_F(Downloads, StartOverWhenWhatWasLeftIsOfNoUse) {
  ASSERT_TRUE(LoadVersions());
  // Three leftovers that cannot be resumed: 40 wrong bytes, which would spoil the digest of the
  // finished file; the whole file, after which no byte is left to ask for; and more than the
  // whole. The caller must hear one success each time and nothing of the false start.
  for (const std::string& leftover : {std::string(40, 'x'), Published(), Published() + "more"}) {
    Files::Write(TempFile(), leftover);
    results.clear();
    Request();
    StepSeconds(1);
    EXPECT_THAT(results, ElementsAre(DownloadResult::Success)) << leftover.size();
  }
}

TEST_F(Downloads, FailOnceAfterFourTriesAndSpareTheInstalledBundle) {
  ASSERT_TRUE(LoadVersions());
  const fs::path published = OnServer(Versions().GetResRootVersion() + "/" + kBundle);
  const std::string whole = Published();
  // The events last the process: what was heard goes with the test, and the listener with it.
  const auto stages = std::make_shared<std::vector<std::string>>();
  // The handler holds a plain pointer. Holding the shared one would keep the list alive, and with
  // it the subscription that Guard ties to the list.
  EventManager::Instance().Subscribe<DownloadFileEvent>(
      Guard(stages, [heard = stages.get()](const DownloadFileEvent& event) { heard->push_back(event.stage); }));

  // A server that vouches for what it sends.
  std::string vouched;
  // The cases run in order and lean on each other: the third puts back the file that the second
  // removed, the fourth clears the link that the third made, and the last destroys the server, so
  // nothing can follow it.
  const struct {
    std::function<void()> arrange;
    DownloadResult result;
  } cases[] = {
      {[&] { Files::Write(published, whole.substr(0, whole.size() / 2)); }, DownloadResult::Md5Error},
      {[&] { fs::remove(published); }, DownloadResult::Failed},
      {[&] {
         Files::Write(published, whole);
         // Writes to /dev/full fail for want of space, so the link makes each try run into a full
         // disk.
         fs::create_symlink("/dev/full", TempFile());
       },
       DownloadResult::Failed},
      {[&] {
         fs::remove(TempFile());
         Files::Write(published, "<html>Moved</html>");
         // The digest is taken from the false page itself, so the digest check passes and only the
         // look at the contents can refuse the file.
         vouched = AssetUtils::BuildFileMd5(published).value();
       },
       DownloadResult::Failed},
      {[&] { server.reset(); }, DownloadResult::ServerUnreachable},
  };
  for (const auto& [arrange, result] : cases) {
    results.clear();
    analytics.events.clear();
    arrange();
    // Has to come after arrange, which may set the digest. While it is empty, Request falls back
    // on the published one, which half a bundle does not match.
    Request(vouched);
    StepSeconds(1);
    EXPECT_THAT(results, ElementsAre(result));
    // Four starts and a single result: the tries in between stay hidden from the caller.
    EXPECT_THAT(analytics.events, Contains(StartsWith("HeadFileStart")).Times(4));
    EXPECT_THAT(analytics.events, Not(Contains(StartsWith("DownloadFileSuccess"))));
    EXPECT_EQ(News(), "old");
  }
  // Only the case with the full disk raises the event, once for each of its four tries.
  EXPECT_EQ(*stages, std::vector<std::string>(4, "DiskFullException"));
}

TEST_F(Downloads, FailAFileThatCannotBeMovedIntoPlace) {
  ASSERT_TRUE(LoadVersions());
  // The events last the process: what was heard goes with the test, and the listener with it.
  const auto stages = std::make_shared<std::vector<std::string>>();
  EventManager::Instance().Subscribe<DownloadFileEvent>(
      Guard(stages, [heard = stages.get()](const DownloadFileEvent& event) { heard->push_back(event.stage); }));
  fs::remove(SavedFile());
  // A folder with something in it cannot be replaced by renaming a file over it, so the download
  // itself goes well and the last move fails. Of the four tries, only the first and third get as
  // far as that move.
  fs::create_directories(fs::path(SavedFile()) / "in the way");

  Request();
  StepSeconds(1);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Failed));
  // Each second try finds the file whole already, which the server refuses to add to.
  EXPECT_THAT(*stages, ElementsAre("IOException", "IOException"));
  EXPECT_THAT(analytics.events, Not(Contains(StartsWith("DownloadFileSuccess"))));
  EXPECT_TRUE(fs::is_directory(SavedFile()));
}

TEST_F(Downloads, EndInTheFrameAfterTheAnswerWithTheFileInPlaceAndNoLongerAbortable) {
  ASSERT_TRUE(LoadVersions());
  const std::string md5 = Versions().GetRemoteVersion()->FindBundle(kBundle)->Md5;
  std::vector<std::string> heard;
  const DownloadInfoPtr first =
      DownloadManager::Instance().DownloadInSeconds(kBundle, md5, [&](const DownloadInfo& info) {
        results.push_back(info.result);
        // Read inside the callback: the new file must already be in place when the caller is told.
        heard.push_back(News());
      });
  // Both sizes are 0 until the server has given the length, so equality alone would hold before
  // the download had begun.
  StepUntil([&] { return first->downloadSize > 0 && first->downloadedSize == first->downloadSize; });
  // The answer is in, and the file is being checked and moved.
  ASSERT_THAT(results, ElementsAre());

  // Too late, as once the file is in place; and a new request waits for it rather than read the temporary file.
  DownloadManager::Instance().AbortAllDownloadTask();
  Request();
  // One frame has to be enough for the first request, abort or not; the second is still without an
  // answer then.
  Step();
  EXPECT_THAT(results, ElementsAre(DownloadResult::Success));
  EXPECT_THAT(heard, ElementsAre("new"));
  EXPECT_FALSE(fs::exists(TempFile()));
  StepSeconds(1);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Success, DownloadResult::Success));
  EXPECT_EQ(News(), "new");
}

// A request being checked is past aborting, but a bad file must not start it again after an abort.
TEST_F(Downloads, EndARequestAbortedWhileItsFileIsCheckedWithoutTryingAgain) {
  ASSERT_TRUE(LoadVersions());
  for (const bool all : {true, false}) {
    results.clear();
    analytics.events.clear();
    // A digest that the file does not have, so that its check is sure to fail.
    Request("00112233445566778899aabbccddeeff");
    ASSERT_TRUE(StepUntil([] { return DownloadManager::Instance().AnySettling(); }));
    if (all) {
      DownloadManager::Instance().AbortAllDownloadTask();
    } else {
      DownloadManager::Instance().AbortDownloadTask(kBundle);
    }
    StepSeconds(1);
    EXPECT_THAT(results, ElementsAre(DownloadResult::Md5Error)) << all;
    // Without the abort a bad file would be tried four times; a single start shows that the abort
    // ended the tries, though the result is still that of the check.
    EXPECT_THAT(analytics.events, Contains(StartsWith("HeadFileStart")).Times(1)) << all;
    EXPECT_EQ(News(), "old");
  }
}

// The second request waits for a free place while the first is fetched, and finds it being checked.
TEST_F(Downloads, JoinARequestForAFileBeingChecked) {
  ASSERT_TRUE(LoadVersions());
  DownloadManager::Instance().SetMaxDownloadsCount(1);
  Request();
  Request();
  StepSeconds(1);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Success, DownloadResult::Success));
  // Two successes from one start: the second request took over the file of the first instead of
  // fetching it again.
  EXPECT_THAT(analytics.events, Contains(StartsWith("HeadFileStart")).Times(1));
  EXPECT_EQ(News(), "new");
}

TEST_F(Downloads, FailARequestWhoseCheckThrows) {
  ASSERT_TRUE(LoadVersions());
  const auto info = std::make_shared<DownloadInfo>(
      kBundle, "", [this](const DownloadInfo& ended) { results.push_back(ended.result); });
  bool settled = false;
  // Goes to Settle directly, with a check that throws. The exception has to become a Failed answer
  // and a logged error, and the last callback must not run, since the check gave no verdict.
  DownloadManager::Instance().Settle(info, [] { throw std::bad_alloc(); }, [&] { settled = true; });
  Step(2);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Failed));
  EXPECT_FALSE(settled);
  EXPECT_THAT(EngineErrors::Take(), ElementsAre(HasSubstr("check")));
}

TEST_F(Downloads, AnswerAnAbortedRequestAsItsStageSaysAndLeaveANewOneAlone) {
  using enum DownloadResult;
  ASSERT_TRUE(LoadVersions());
  DownloadManager::Instance().SetMaxDownloadsCount(1);
  // The size is asked for first, and known once the file itself is on its way.
  const auto inTransfer = [](const DownloadInfo& info) { return info.downloadSize > 0; };
  // With a single place, the first request is under way and the second waits. Each row gives the
  // answers expected by how much is aborted and whether the transfer has begun, followed by the
  // Success of a new request made afterwards. Aborting everything gives one ForceAbort while the
  // size is still being asked for, and two once the file is on its way.
  const struct {
    bool all, transfer;
    std::vector<DownloadResult> results;
  } cases[] = {
      {.all = false, .transfer = false, .results = {ServerUnreachable, Success}},
      {.all = false, .transfer = true, .results = {ForceAbort, Success}},
      {.all = true, .transfer = false, .results = {ForceAbort, Success}},
      {.all = true, .transfer = true, .results = {ForceAbort, ForceAbort, Success}},
  };
  for (const auto& c : cases) {
    results.clear();
    const DownloadInfoPtr first = Request();
    Request();
    Step();
    if (c.transfer) StepUntil([&] { return inTransfer(*first); });
    // Makes sure that the abort hits the stage that the case is about: after one step the size
    // must still be unknown unless the case waited for it.
    ASSERT_EQ(inTransfer(*first), c.transfer);
    if (c.all) {
      DownloadManager::Instance().AbortAllDownloadTask();
    } else {
      DownloadManager::Instance().AbortDownloadTask(kBundle);
    }
    StepSeconds(1);
    // When one file's download is aborted, the other request may still succeed. That answer is
    // dropped, which leaves the abort's own answer and then the new request's.
    if (!c.all) std::erase(results, Success);
    Request();
    StepSeconds(1);
    EXPECT_EQ(results, c.results) << c.all << c.transfer;
  }
}

TEST_F(Downloads, FetchWhatAPlayerWaitsForBeforeTheActivitiesFiles) {
  ASSERT_TRUE(LoadVersions());
  DownloadManager::Instance().SetMaxDownloadsCount(1);
  // Loading the versions has already sent requests, so the first one of this test is found at this
  // index.
  const size_t before = server->Received().size();
  // Both are queued ahead of the bundle, and with a single place plain order of arrival would
  // serve them first. Their own results are not looked at.
  for (const auto* name : {"a_one_1_00.ab", "a_two_1_00.ab"}) {
    DownloadManager::Instance().DownloadInSeconds("7", name, ActivityResType::Activity, [](const DownloadInfo&) {});
  }
  Request();
  StepSeconds(2);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Success));
  const auto asked = server->Received();
  ASSERT_GT(asked.size(), before);
  EXPECT_TRUE(asked[before].name.ends_with(kBundle)) << asked[before].name;
}

TEST_F(Downloads, RefuseNamesThatLeaveTheDownloadFolder) {
  const auto note = [this](const DownloadInfo& info) { results.push_back(info.result); };
  DownloadManager::Instance().DownloadInSeconds("DynRes", "../escape", "00", note, nullptr);
  // Underscores in such a name turn into folders, so this one would become ../escape.ab. Both
  // requests must fail before the server hears of them.
  DownloadManager::Instance().DownloadInSeconds("7", ".._escape_1_00.ab", ActivityResType::Activity, note);
  StepSeconds(1);
  EXPECT_THAT(results, ElementsAre(DownloadResult::Failed, DownloadResult::Failed));
  EXPECT_TRUE(server->Received().empty());

  // The last part before the extension is the digest and the part ahead of it is left out of the
  // path; the rest become folders. So room_12_bg_3_00ff.ab is saved as room/12/bg.ab with the
  // digest 00ff, while the address keeps the full name.
  const DownloadInfo sound("7", "room_12_bg_3_00ff.ab", ActivityResType::Bundle, nullptr);
  EXPECT_EQ(sound.fileName, "room/12/bg.ab");
  EXPECT_EQ(sound.fileMd5, "00ff");
  EXPECT_TRUE(sound.url.ends_with("/android/bundles/7/room_12_bg_3_00ff.ab"));

  // The parts of the address are the server's text, never its syntax.
  const DownloadInfo odd("a/b?c", "ui_fair_t1_00.ab", ActivityResType::Activity, nullptr);
  EXPECT_TRUE(odd.url.ends_with("/android/activities/a%2Fb%3Fc/ui_fair_t1_00.ab")) << odd.url;
  EXPECT_EQ(odd.fileName, "ui/fair.ab");
}

TEST_F(Downloads, FallBackOnTheLocalRecordAfterAHostileVersionFile) {
  const fs::path file = OnServer(VersionManager::RemoteVersionFileName());
  const std::string sound = Files::Read(file);
  // One file is complete but names a bundle outside the content folder; the other breaks off after
  // 50 characters. Neither may be taken in part: loading reports failure, no update is listed and
  // the installed text still reads.
  for (const std::string& text : {Strings::Replace(sound, kBundle, "../../news.ab"), sound.substr(0, 50)}) {
    Files::Write(file, text);
    EXPECT_FALSE(LoadVersions());
    EXPECT_THAT(Versions().GetUpdateFiles("Data"), ElementsAre());
    EXPECT_EQ(News(), "old");
  }
}

TEST_F(Downloads, JudgeTheAppsVersion) {
  // The force flag counts only when the server's version is newer, so the first case stays Newest.
  // The flag may come as an object or as a string that holds JSON, and a text that is no JSON asks
  // for no update.
  const struct {
    std::string config;
    AppUpdateResult result;
    float nextWait;
  } cases[] = {
      {R"({"google": 1, "force": {"google": true}})", AppUpdateResult::Newest, 0},
      {R"({"google": 2})", AppUpdateResult::Suggested, 0},
      {R"({"google": 2, "force": "{\"google\": true}"})", AppUpdateResult::Force, 5},
      {"no json", AppUpdateResult::Newest, 0},
  };
  for (const auto& [config, result, nextWait] : cases) {
    const auto reply = std::make_shared<proto::SGetConfig>();
    reply->mutable_config()->set_json(config);
    server->Expect("CGetConfig", {.reply = reply});
    // Neither expected value is 1, so the check must have written the wait itself: the 5 passed
    // below when the update is forced, 0 otherwise.
    Preferences::SetFloat("CheckAppVersionWaitTime", 1);
    Versions().EndProtect();

    std::vector<AppUpdateResult> answers;
    Versions().CheckAppVersion([&](AppUpdateResult answer) { answers.push_back(answer); }, 5);
    StepSeconds(2);
    EXPECT_THAT(answers, ElementsAre(result)) << config;
    EXPECT_EQ(Preferences::GetFloat("CheckAppVersionWaitTime"), nextWait) << config;
  }
}

TEST_F(Downloads, OfARoomOutliveTheListenerThatStartedThem) {
  // Gives any room number the files of Far/Room7 and calls the room ready once none of them needs
  // an update.
  struct FarRoom : RoomFilesPort {
    std::vector<LevelResVisiter::FileInfo> FilesToDownload(int) const override {
      return LevelResVisiter::CheckNeedUpdateFile({{"Far/Room7", "Asmr"}});
    }
    bool IsReady(int room) const override { return FilesToDownload(room).empty(); }
  };
  const KeptPort keptRoomFiles(roomFiles);
  roomFiles.Emplace<FarRoom>();
  // Four errors use up the four tries of one request, so the first attempt fails and the second
  // finds the server answering again.
  server->Expect("room7.ab", {.httpStatus = 500, .times = 4});

  HeardEnds joiner;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // This listener dies at the end of the statement, with the download just begun, so the
    // download must not call it later. The joiner asks for the same room and has to hear each
    // ending once.
    DownloadUtils::DownloadRes(std::make_unique<HeardEnds>().get(), {7});
    DownloadUtils::DownloadRes(&joiner, {7});
    StepSeconds(1);
  }
  EXPECT_THAT(joiner.ends, ElementsAre("failed", "finished"));
  EXPECT_EQ(DownloadUtils::GetStatus(7), DownloadUtils::RoomStatus::Ready);
}

// A downloaded bundle that the game's own package lacks, found damaged or gone while playing, is fetched again at once,
// and reads at the next asking.
TEST_F(Downloads, OfABundleLostWhilePlayingComeAgainAtOnce) {
  constexpr auto kRoom = "far/room7.ab";
  ASSERT_TRUE(LoadVersions());
  DownloadManager::Instance().DownloadInSeconds(
      kRoom, Versions().GetRemoteVersion()->FindBundle(kRoom)->Md5,
      [](const DownloadInfo& info) { VersionManager::Instance().RefreshRemoteToLocal({info.fileName}); });
  StepSeconds(1);
  ASSERT_EQ(TextAt("Far/Room7/sofa"), "sofa");
  const std::string file = FilePathTools::GetBundleLoadPath(kRoom);
  const std::string whole = Files::Read(file);
  const std::pair<const char*, std::function<void()>> losses[] = {
      {"cut short", [&] { Files::Write(file, whole.substr(0, whole.size() / 2)); }},
      {"flipped",
       [&] {
         std::string flipped = whole;
         // Sixteen bytes in the middle change while the length stays the same, so the size alone
         // cannot give the damage away.
         for (size_t at = 0; at < 16; ++at) flipped[whole.size() / 2 + at] ^= 0x5A;
         Files::Write(file, flipped);
       }},
      {"gone", [&] { fs::remove(file); }},
  };
  for (const auto& [name, lose] : losses) {
    // Comes before the loss, so that the next read has to open the file again rather than use what
    // was loaded.
    Resources().Clear();
    lose();
    // This read meets the loss and sets off the new download. What it returns is not judged,
    // because the file is fetched only in the steps that follow.
    TextAt("Far/Room7/sofa");
    StepSeconds(1);
    // Compared inside EXPECT_TRUE, which keeps the bundle's bytes out of a failure message.
    EXPECT_TRUE(Files::TryRead(file) == whole) << name;
    EXPECT_EQ(TextAt("Far/Room7/sofa"), "sofa") << name;
  }
}

TEST_F(Downloads, OfAGroupFollowItsTemplates) {
  ASSERT_TRUE(LoadVersions());
  auto& groups = DynamicDownloadManager::Instance();
  // The number 7 fills {0}, which gives far/room7.ab. The later calls pass no template and are
  // answered from what was set up here for the same group and number.
  const ResBundleInfoPtr level = groups.GetDownResBundleInfo(GroupEnum::Asmr, 7, {"far/room{0}.ab"});
  EXPECT_EQ(level->state, DownloadState::NeedDownload);
  groups.DownloadASMR(level);
  EXPECT_EQ(groups.GetDownResBundleInfo(GroupEnum::Asmr, 7)->state, DownloadState::Downloading);
  StepSeconds(1);
  EXPECT_EQ(groups.GetDownResBundleInfo(GroupEnum::Asmr, 7)->state, DownloadState::Downloaded);
  EXPECT_EQ(TextAt("Far/Room7/sofa"), "sofa");
}

TEST_F(Downloads, OfDecorationsAreCachedWhileHeld) {
  // Puts a text file with the digest beside each file, under the same name with the extension txt:
  // scene/rug.jpg gets scene/rug.txt.
  const auto publish = [this](const std::string& name, const std::string& bytes) {
    Files::Write(OnServer("DynRes/" + name), bytes);
    Files::Write(OnServer("DynRes/" + name).replace_extension("txt"),
                 AssetUtils::FormatMD5(AssetUtils::CreateMD5(bytes)) + "\n");
  };
  // Only the rug can be used: the trap's path leads out of the folder, and the null entry must not
  // spoil the reading of the others.
  publish("pathfile.json", R"({"rug": {"path": "scene/rug.jpg"}, "trap": {"path": "../trap.jpg"}, "none": null})");
  publish("scene/rug.jpg", Bitmap(6, 4, {200, 0, 0, 255}).EncodeJpeg());
  const auto queue = LaunchSubSystem<CustomDownloadSubsystem>();
  // The queue moves on only when it is updated, so it is hooked into the frame here.
  Engine::Instance().AddSystem(FramePhase::Input, [queue] { queue->Update(0); });
  const auto decorations = LaunchSubSystem<NewDecoAssetManager>();

  decorations->DownPathFile([](bool loaded) { EXPECT_TRUE(loaded); });
  StepSeconds(1);
  EXPECT_EQ(decorations->LoadJpeg("trap", nullptr), nullptr);
  // Asked for as "Rug" although the list says "rug": the case of the name must not matter.
  const ResObjectPtr rug = decorations->LoadJpeg("Rug", nullptr);
  StepSeconds(1);
  // A weak pointer, since a shared one held by the test would itself keep the sprite alive and
  // hide whether the cache let go.
  const std::weak_ptr sprite = rug->GetAsset<Sprite>();
  EXPECT_EQ(sprite.lock()->size, Vec2(6, 4));

  // While the rug is held, even a clean with 0 leaves its sprite. Once it is disposed of, 1 still
  // spares a sprite just released, and 0 drops it.
  decorations->CleanUnusedAsset(0);
  EXPECT_FALSE(sprite.expired());
  rug->Dispose();
  decorations->CleanUnusedAsset(1);
  EXPECT_FALSE(sprite.expired());
  decorations->CleanUnusedAsset(0);
  EXPECT_TRUE(sprite.expired());

  std::vector<bool> loaded;
  // The same picture twice, then a file that exists but is no picture, then one that the server
  // does not have. The last two must answer false rather than leave the caller waiting.
  for (const std::string name : {"scene/rug.jpg", "scene/rug.jpg", "scene/rug.txt", "missing.jpg"}) {
    OnlineImgManager::Instance().LoadImage(server->Url() + "/res/android/DynRes/" + name,
                                           [&](bool ok, TexturePtr) { loaded.push_back(ok); });
    StepSeconds(0.2);
  }
  EXPECT_THAT(loaded, ElementsAre(true, true, false, false));
  EXPECT_EQ(server->Received("rug.jpg").size(), 3);
}

class Patches : public PackedTest {
 protected:
  Patches() {
    // A raw Ed25519 public key is 32 bytes long; the settings take it as Base64.
    std::string publicKey(32, '\0');
    size_t size = publicKey.size();
    EVP_PKEY_get_raw_public_key(_key.get(), reinterpret_cast<unsigned char*>(publicKey.data()), &size);
    _publicKey = Base64::Encode(publicKey);
  }

  // Builds a patch file as the game expects it: the 64 bytes of the Ed25519 signature, then the
  // body that they sign.
  std::string Signed(const std::string& body) const {
    std::string signature(64, '\0');
    size_t size = signature.size();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named, because Ed25519 does its own hashing and signs the whole message in one
    // call.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, _key.get());
    EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(body.data()), body.size());
    return signature + body;
  }

  // A new key pair for each test, so a signature holds only against the public key made beside it.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> _key{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                           EVP_PKEY_free};
  std::string _publicKey;
};

TEST_F(Patches, LoadOnlyWhenSignedByThePublisher) {
  // The list mixes a body changed after signing, a blank line, a file shorter than a signature and
  // a name with no file. The sound patch stands among them, so it loads only if a bad entry does
  // not end the run.
  Install({{"game/Patches/patchlist.txt", "Tampered.patch\n\nSound.patch\nShort.patch\nMissing.patch\n"},
           {"game/Patches/Tampered.patch.bytes", Signed("harmless") + "!"},
           {"game/Patches/Short.patch.bytes", "x"},
           {"game/Patches/Sound.patch.bytes", Signed("fix")}});
  // The test's key is not in the settings yet, so even the well-signed patch has to be refused.
  EXPECT_ANY_THROW(HotfixManager::Init());
  EXPECT_THAT(PatchRuntime::Current().Loaded(), ElementsAre());

  AssetConfigController::Instance().PatchSigningKey = _publicKey;
  // Still throws because of the bad entries, but the sound patch is loaded all the same, with the
  // signature cut off its body.
  EXPECT_ANY_THROW(HotfixManager::Init());
  EXPECT_THAT(PatchRuntime::Current().Loaded(), ElementsAre(testing::Pair("Sound", "fix")));
  HotfixManager::Clear();
  EXPECT_THAT(PatchRuntime::Current().Loaded(), ElementsAre());
}

}  // namespace
}  // namespace velmora

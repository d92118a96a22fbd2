#include <gmock/gmock.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/data/preferences_batch.h"
#include "framework/events/sdk_events.h"
#include "proto/profile.pb.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/saved_form.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/server_test.h"

namespace velmora {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// One account, played on a phone and a tablet. The phone has reached room 1 and has put that on the server.
class ServerSync : public ServerTest {
 protected:
  ServerSync() {
    PlayOn("phone");
    Common().SetPlayerId(7);
    Home().SetCurRoomId(1);
    Check();
    answers.clear();
  }

  ~ServerSync() override {
    Stop();
    Files::SetDataFolder(_usualFolder);
    std::filesystem::remove_all(TestFolder() / "devices");
  }

  static StorageManager& Manager() { return StorageManager::Instance(); }
  static StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }
  static StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

  static void Stop() {
    Engine::Instance().Reset();
    Preferences::Close();
  }

  static void PlayOn(std::string_view device) {
    Stop();
    Files::SetDataFolder(TestFolder() / "devices" / device);
    LaunchSubSystem<StorageSubSystem>();
    Manager().UpdateStorageCommon();
  }

  static void Settle() {
    ASSERT_TRUE(StepUntil([] { return !Manager().SyncLock(); }));
  }

  // As after a login.
  void Check() {
    Manager().GetOrCreateProfile([this](bool agreed) { answers.push_back(agreed); });
    Settle();
  }

  static void Upload() {
    Manager().UploadProfile();
    Settle();
  }

  static proto::Profile OnServer() {
    return Exchange<proto::SGetProfile>(MessageFrom<proto::CGetProfile>("old_version: 999999")).reply->profile();
  }

  static int RoomOnServer() { return Json::Parse(OnServer().json())["StorageHome"]["curRoomId"].AsInt(); }

  void AnswerNextCheckWith(const std::string& reply) {
    server.Expect("CGetProfile",
                  {.error = ErrorCode::ProfileVersionConflictionError,
                   .reply = std::make_shared<proto::SGetProfile>(MessageFrom<proto::SGetProfile>(reply))});
  }

  std::vector<bool> answers;

 private:
  std::filesystem::path _usualFolder = Files::DataFolder();
};

TEST_F(ServerSync, TheFirstLoginCreatesTheCopyAndLaterOnesFindIt) {
  EXPECT_THAT(analytics.events,
              ElementsAre("ProfileGetStart", testing::StartsWith("ProfileGetFailure ProfileNotExistsError"),
                          "ProfileCreateStart", "ProfileCreateSuccess"));
  EXPECT_EQ(RoomOnServer(), 1);
  PlayOn("phone");
  Check();
  account.status = LoginStatus::LOGOUT;
  Check();
  EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(ServerSync, ChangesGoUpEveryHalfMinuteOrAtOnceIfUrgent) {
  Home().SetCurRoomId(2);
  StepSeconds(25);
  EXPECT_EQ(RoomOnServer(), 1);
  StepSeconds(6);
  EXPECT_EQ(RoomOnServer(), 2);
  StepSeconds(65);
  EXPECT_EQ(server.Received("CUpdateProfile").size(), 1);

  Home().SetCurRoomId(3);
  Step(10);
  Home().SetCurRoomId(4);
  Common().Extensions().Set("urgent", "yes");
  Step(10);
  EXPECT_EQ(RoomOnServer(), 4);
}

// A moment last seen moves on without being a change: alone it sends nothing, and it goes up with the next change, so
// that a device that takes the server's copy has it.
TEST_F(ServerSync, AMomentSeenGoesUpOnlyWithAChange) {
  const auto seenOnServer = [] {
    return Json::Parse(OnServer().json())["StorageHome"]["lastEnergyCheckTime"].AsInt64();
  };
  Home().SetLastEnergyCheckTime(1'000);
  StepSeconds(40);
  EXPECT_THAT(server.Received("CUpdateProfile"), IsEmpty());
  Home().SetCurRoomId(2);
  StepSeconds(31);
  EXPECT_EQ(seenOnServer(), 1'000);

  PlayOn("tablet");
  Check();
  Manager().ResolveProfileConfictWithServer();
  EXPECT_EQ(Home().LastEnergyCheckTime(), 1'000);
}

TEST_F(ServerSync, ASecondDeviceCanTakeTheServersCopy) {
  PlayOn("tablet");
  StorageHome& home = Home();
  home.CurGameTask().Add(5);
  Common().SetFirebaseInstanceId("tablet's token");
  Check();
  ASSERT_TRUE(Manager().InConflict());
  StepSeconds(31);
  EXPECT_THAT(server.Received("CUpdateProfile"), IsEmpty());
  EXPECT_THAT(answers, IsEmpty());

  Manager().ResolveProfileConfictWithServer();
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_EQ(&home, &Home());
  EXPECT_EQ(home.CurRoomId(), 1);
  EXPECT_TRUE(home.CurGameTask().empty());
  EXPECT_EQ(Common().FirebaseInstanceId(), "tablet's token");
  EXPECT_EQ(Manager().LocalVersion(), Manager().RemoteVersionACK() + 1);
  EXPECT_THAT(analytics.events, Contains("ProfileReplaced False"));
}

// The server's copy taken becomes the last save, and the device's own game stays beside it as the one before, for as
// long as no later save has followed.
TEST_F(ServerSync, TakingTheServersCopyKeepsTheDevicesOwnAsThePrevious) {
  PlayOn("tablet");
  Home().SetCurRoomId(9);
  Manager().SaveToLocal();
  Check();
  ASSERT_TRUE(Manager().InConflict());
  Manager().ResolveProfileConfictWithServer();
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(Json::Parse(ReadSaved(StorageManager::storageKey))["StorageHome"]["curRoomId"].AsInt(), 1);
  EXPECT_EQ(Json::Parse(ReadSaved(StorageManager::previousKey))["StorageHome"]["curRoomId"].AsInt(), 9);
}

TEST_F(ServerSync, ASecondDeviceCanKeepItsOwnAndTheFirstThenHearsOfIt) {
  PlayOn("tablet");
  Home().SetCurRoomId(9);
  Check();
  Manager().ResolveProfileConfict(Manager().InConflictProfile(), false);
  StepSeconds(31);
  EXPECT_EQ(RoomOnServer(), 9);

  PlayOn("phone");
  const auto offered = std::make_shared<uint64_t>();
  EventManager::Instance().Subscribe<ProfileConflictEvent>(
      [offered](const ProfileConflictEvent& event) { *offered = event.ServerProfile->version(); });
  for (int room = 2; room < 5; ++room) Home().SetCurRoomId(room);
  Upload();
  EXPECT_TRUE(Manager().InConflict());
  EXPECT_EQ(*offered, OnServer().version());
}

TEST_F(ServerSync, AnUploadWhoseAnswerWasLostIsNoConflict) {
  Home().SetCurRoomId(2);
  server.Expect("CUpdateProfile", {.cut = true});
  Upload();
  const uint64_t sent = Manager().LocalVersion();
  ASSERT_LT(Manager().RemoteVersionACK(), sent);

  PlayOn("phone");
  Check();
  EXPECT_FALSE(Manager().InConflict());
  EXPECT_EQ(Manager().RemoteVersionACK(), sent);

  AnswerNextCheckWith(fmt::format("profile {{ version: {} }}", sent));
  Check();
  EXPECT_THAT(answers, ElementsAre(true, true));
}

// The network comes and goes while things are bought: one upload never arrives, the next one does but its answer is
// lost. The copy on the server is then a later one of this device's own, not another device's, and the purchases
// made since must not be replaced by it.
TEST_F(ServerSync, ALaterUploadWhoseAnswerWasLostIsNoConflict) {
  // The first upload never arrives; the later one does, its answer lost.
  const auto upload_lost_then_unanswered = [this](int never_arrives, int arrives) {
    Home().SetCurRoomId(never_arrives);
    server.Expect("CUpdateProfile", {.httpStatus = 503});
    Upload();
    Home().SetCurRoomId(arrives);
    server.Expect("CUpdateProfile", {.cut = true});
    Upload();
    ASSERT_EQ(RoomOnServer(), arrives);
  };
  upload_lost_then_unanswered(2, 3);
  ASSERT_LT(Manager().RemoteVersionACK(), OnServer().version());

  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
    if (restarted) {
      upload_lost_then_unanswered(7, 5);
      PlayOn("phone");
    }
    Home().SetCurRoomId(restarted ? 6 : 4);
    Upload();
    EXPECT_FALSE(Manager().InConflict());
    EXPECT_EQ(Home().CurRoomId(), restarted ? 6 : 4);
    Upload();
    EXPECT_EQ(RoomOnServer(), restarted ? 6 : 4);
  }
}

// A new player's first copy whose answer was lost is the device's own: taken for another device's, it could replace
// what was played and bought since, with no question asked of a player who has not yet started a room.
TEST_F(ServerSync, ACopyCreatedWhoseAnswerWasLostIsNoConflict) {
  PlayOn("tablet");
  account.token = server.NewPlayerToken();
  server.Expect("CCreateProfile", {.cut = true});
  Check();
  ASSERT_THAT(answers, ElementsAre(false));
  Home().SetCurRoomId(2);
  Upload();
  EXPECT_FALSE(Manager().InConflict());
  Upload();
  EXPECT_EQ(RoomOnServer(), 2);

  // And so at the next start, when the game went down before the answer came.
  PlayOn("laptop");
  account.token = server.NewPlayerToken();
  server.Expect("CCreateProfile", {.cut = true});
  Check();
  PlayOn("laptop");
  Check();
  EXPECT_FALSE(Manager().InConflict());
  EXPECT_THAT(answers, ElementsAre(false, false, true));
}

// As an upload, a new player's first copy leaves only once the disk knows its version. Here the game is killed before
// the disk takes anything.
TEST_F(ServerSync, ACopyIsCreatedOnlyOnceTheDiskKnowsItsVersion) {
  PlayOn("tablet");
  account.token = server.NewPlayerToken();
  const size_t created = server.Received("CCreateProfile").size();
  {
    const Preferences::Batch diskTakesNothing;
    Check();
    EXPECT_EQ(server.Received("CCreateProfile").size(), created);
    PlayOn("tablet");
  }
  Check();
  EXPECT_FALSE(Manager().InConflict());
  EXPECT_THAT(answers, ElementsAre(false, true));
  EXPECT_EQ(server.Received("CCreateProfile").size(), created + 1);
}

// A game killed after its upload reached the server, but before its disk knew which version it sent, would take its own
// copy for another device's at the next start. Here nothing reaches the disk until the kill.
TEST_F(ServerSync, AnUploadLeavesOnlyOnceTheDiskKnowsItsVersion) {
  // The copy that the phone put on the server is known on its disk, whatever the kill later takes.
  ASSERT_TRUE(Preferences::Save());
  const uint64_t acknowledged = Manager().RemoteVersionACK();
  Home().SetCurRoomId(2);
  {
    const Preferences::Batch diskTakesNothing;
    Manager().UploadProfile();
    Settle();
    EXPECT_EQ(server.Received("CUpdateProfile").size(), 0);
    PlayOn("phone");
  }
  Check();
  EXPECT_FALSE(Manager().InConflict());
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_EQ(Manager().RemoteVersionACK(), acknowledged);

  // Once the disk takes it, the upload goes, and a kill as soon as the server has it finds it known at the next start.
  Home().SetCurRoomId(3);
  server.Expect("CUpdateProfile", {.cut = true});
  Upload();
  const uint64_t sent = Manager().LocalVersion();
  {
    const Preferences::Batch diskTakesNothing;
    PlayOn("phone");
  }
  Check();
  EXPECT_FALSE(Manager().InConflict());
  EXPECT_EQ(Manager().RemoteVersionACK(), sent);
  EXPECT_EQ(RoomOnServer(), 3);
}

TEST_F(ServerSync, AForcedCopyIsTakenWithoutAsking) {
  AnswerNextCheckWith(R"(profile { version: 70 force: true json: '{"StorageHome":{"key":3}}' })");
  Check();
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_EQ(Home().Key(), 3);
  EXPECT_EQ(Home().CurRoomId(), 0);
  EXPECT_EQ(ReadSaved("RemoteStorageVersion"), "70");
  // It has no player id, which only another login can give it.
  EXPECT_THAT(account.expiries, ElementsAre("token"));
}

TEST_F(ServerSync, AnUnreadableCopyDoesNotWipeTheLocalOne) {
  AnswerNextCheckWith(R"(profile { version: 70 force: true json: '{"StorageHome":{"key":3,"bag":[1]}}' })");
  Check();
  EXPECT_EQ(Home().CurRoomId(), 1);
  EXPECT_EQ(Home().Key(), 0);
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_THAT(analytics.events, Contains("ProfileConflictResolved False"));
  EXPECT_THAT(ReadSaved(StorageManager::serverBackupKey), testing::HasSubstr("bag"));
}

TEST_F(ServerSync, AReplyWithoutAProfileIsAnOrdinaryFailure) {
  const uint64_t acknowledged = Manager().RemoteVersionACK();
  Home().SetCurRoomId(2);
  server.Expect("CUpdateProfile", {.reply = std::make_shared<proto::SUpdateProfile>()});
  server.Expect("Profile", {.error = ErrorCode::ProfileVersionConflictionError, .times = 2});
  Upload();
  Upload();
  Check();
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_FALSE(Manager().InConflict());
  EXPECT_EQ(Manager().RemoteVersionACK(), acknowledged);
  Upload();
  EXPECT_EQ(RoomOnServer(), 2);
}

TEST_F(ServerSync, AnUploadToAnAccountWithNoCopyCreatesOne) {
  account.token = server.NewPlayerToken();
  Home().SetCurRoomId(2);
  Upload();
  EXPECT_EQ(RoomOnServer(), 2);
}

TEST_F(ServerSync, WipingLeavesNothingBehind) {
  Preferences::SetInt("other", 1);
  Manager().ClearAll();
  EXPECT_FALSE(Preferences::HasKey("other"));
  EXPECT_EQ(Json::Parse(ReadSaved("StorageData"))["StorageHome"]["curRoomId"], 0);
  EXPECT_EQ(ReadSaved("StorageVersion"), "0");
  EXPECT_EQ(ReadSaved("RemoteStorageVersion"), "0");
}

TEST_F(ServerSync, TheLogNeverQuotesTheProfile) {
  std::string logged;
  {
    const Log::Listener listener([&](LogLevel, std::string_view line) { logged += line; });
    Common().SetEmail("ada@example.com");
    Upload();
    PlayOn("phone");
  }
  EXPECT_THAT(logged, testing::Not(testing::HasSubstr("ada@")));
}

}  // namespace
}  // namespace velmora

/*
 * Tests the registry of timed activities with a local server and clocks that the test sets. A test
 * fills the shared list and brings it to the registry, either by a request or by parsing it
 * directly, and then moves the server's clock to see what is open. Two clocks are at work: the
 * server's time decides on an activity's windows, and the device's clock on how long a list is
 * used again. Small activities record what the registry asks of them.
 */
#include <zip.h>

#include "assets/downloads/download_manager.h"
#include "engine/core/files.h"
#include "framework/crypto/hashes.h"
#include "framework/settings/file_path_tools.h"
#include "liveops/core/activities/activity_helper.h"
#include "liveops/core/activities/activity_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"

namespace velmora {
namespace {

// In milliseconds, like the times in the server's list.
constexpr int64_t kHour = 3'600'000;

// A bundle of one small text, as the packer would write it.
std::string SmallBundle(const std::filesystem::path& scratch, std::string_view text = "baskets") {
  int error = 0;
  zip* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The last argument, 0, leaves the text's memory to the caller. libzip reads it no sooner than
  // zip_close, which writes the archive, so the text must live until then and the file can't be
  // read before.
  zip_file_add(archive, "picnic.text", zip_source_buffer(archive, text.data(), text.size(), 0), ZIP_FL_ENC_UTF_8);
  zip_close(archive);
  return Files::Read(scratch);
}

// The least that an activity is.
struct Picnic : ActivityEntityBase {
  // The type is filled in before Init runs, so Guid already gives the right name there.
  explicit Picnic(std::string key) : type(std::move(key)) { Init(); }

  std::string Guid() const override { return type; }
  void InitFromServerData(const ActivityServerData& data) override {
    ActivityEntityBase::InitFromServerData(data);
    // A config that isn't JSON fails here, after the base class has read the entry; the test of a
    // bad entry relies on that.
    baskets = Json::Parse(data.configJson)["baskets"].AsInt();
  }
  // Counts the calls and does nothing else, so a test can tell how often the registry came by.
  void UpdateActivityState() override { ++refreshes; }
  void PopEnergyActivity() override { ++offers; }

  std::string type;
  int baskets = 0, refreshes = 0, offers = 0;
};

class ActivityTest : public LiveTest {
 protected:
  // The server hands out files from this folder, so a test puts a bundle on the server by writing
  // it below "res".
  ActivityTest() : LiveTest({.resourceFolder = TestFolder() / "res"}) {}

  static ActivityManager& Registry() { return ActivityManager::Instance(); }

  // From an hour ahead: open for two hours, and then one for the rewards.
  proto::ResActivity& List(const Picnic& activity, const std::string& config = R"({"baskets": 3})") {
    // The reference returned points into the list itself. A test can change the entry later, and
    // adding another one doesn't move it.
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(activity.type + "_1");
    entry.set_activity_type(activity.type);
    entry.set_start_time(start);
    entry.set_end_time(start + 2 * kHour);
    entry.set_reward_end_time(start + 3 * kHour);
    entry.set_config(config);
    return entry;
  }

  // Scripts a reply with a copy of the list as it is now, asks, and gives the answer five steps to
  // arrive. The scripts are cleared at the end because the registry may not have asked at all, and
  // a reply left over would answer a later request with an old list.
  void Request() {
    server.Expect("CGetResActivities", {.reply = std::make_shared<proto::SGetResActivities>(list)});
    Registry().RequestActivityInfosFromServer();
    Step(5);
    server.ClearScripts();
  }

  // Counts from the activities' start: kHour is the middle of their two open hours, and 0 the
  // start itself.
  void SetServerClock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }

  // Lies an hour ahead, so nothing is open until a test moves the server's clock.
  const int64_t start = Clock::UnixMilliseconds() + kHour;
  proto::SGetResActivities list;
  Picnic picnic{"PICNIC"}, regatta{"REGATTA"};
};

TEST_F(ActivityTest, DownloadsOpensRewardsAndClosesByTheServersClock) {
  const std::string bundle = SmallBundle(TestFolder() / "scratch.ab");
  // The bundle's MD5 is part of the file's name, so the bundle has to be made before the entry can
  // name it.
  const std::string file = "activity_picnic_v1_" + Md5::HashEx(bundle) + ".ab";
  List(picnic).add_resource_path(file);
  Request();
  StepSeconds(5);
  SetServerClock(kHour);
  // The config is read when the list arrives, while opening also waits for the file.
  EXPECT_EQ(picnic.baskets, 3);
  EXPECT_FALSE(picnic.IsActivityOpened()) << "the server has no such file yet";

  Files::Write(TestFolder() / "res/android/activities/PICNIC_1" / file, bundle);
  Registry().TryPullActivityRes();
  ASSERT_TRUE(StepUntil([&] { return picnic.IsActivityOpened(); }));
  // The file is in hand by now, so a further pull must leave the number of requests as it is.
  const size_t requests = server.Received(file).size();
  Registry().TryPullActivityRes();
  Step(5);
  EXPECT_EQ(server.Received(file).size(), requests);

  // The edges belong to neither side: at 0 the activity is still closed and 1 ms later open; at
  // two hours it is neither open nor in reward, and 1 ms later in reward. Times left stop at 0.
  const struct {
    int64_t sinceStart;
    bool open, inReward;
    int64_t left, rewardLeft;
  } moments[] = {{0, false, false, 2 * kHour, 3 * kHour}, {1, true, false, 2 * kHour - 1, 3 * kHour - 1},
                 {2 * kHour, false, false, 0, kHour},     {2 * kHour + 1, false, true, 0, kHour - 1},
                 {3 * kHour, false, false, 0, 0},         {4 * kHour, false, false, 0, 0}};
  for (const auto& [sinceStart, open, inReward, left, rewardLeft] : moments) {
    SetServerClock(sinceStart);
    EXPECT_EQ(picnic.IsActivityOpened(), open) << sinceStart;
    EXPECT_EQ(picnic.IsActivityInReward(), inReward) << sinceStart;
    EXPECT_EQ(picnic.GetActivityLeftTime(), left) << sinceStart;
    EXPECT_EQ(picnic.GetActivityRewardLeftTime(), rewardLeft) << sinceStart;
  }
  // Counts whole days since the start: 25 days and an hour give 25, and a millisecond short of one
  // day gives 0.
  EXPECT_EQ(picnic.GetDayNum(start + 25 * 24 * kHour + kHour), 25);
  EXPECT_EQ(picnic.GetDayNum(start + 24 * kHour - 1), 0);
  EXPECT_EQ(picnic.GetDayNum(), 0) << "now";
}

// A run listed with a newer version of a file while the older one is on its way: the stored file ends as the newer,
// fetched once the older has come, and the older is fetched once though both lists asked for it.
TEST_F(ActivityTest, ANewerVersionListedWhileTheOlderIsOnItsWayIsFetchedAfterIt) {
  const std::string older = SmallBundle(TestFolder() / "older.ab", "baskets");
  const std::string newer = SmallBundle(TestFolder() / "newer.ab", "hampers");
  const std::string olderFile = "activity_picnic_v1_" + Md5::HashEx(older) + ".ab";
  const std::string newerFile = "activity_picnic_v2_" + Md5::HashEx(newer) + ".ab";
  Files::Write(TestFolder() / "res/android/activities/PICNIC_1" / olderFile, older);
  Files::Write(TestFolder() / "res/android/activities/PICNIC_2" / newerFile, newer);

  List(picnic).add_resource_path(olderFile);
  Registry().ParseActivityServerData(list);
  Registry().TryPullActivityRes();
  // The same entry is turned into the second run and parsed with no step in between, so the older
  // file can't have arrived yet.
  proto::ResActivity& next = *list.mutable_activities(0);
  next.set_activity_id("PICNIC_2");
  next.set_resource_path(0, newerFile);
  Registry().ParseActivityServerData(list);
  ASSERT_TRUE(StepUntil([&] { return Registry().IsActivityResourcesDownloaded("PICNIC_2"); }));
  // Leaves time for a late older file to overwrite the newer one, which the comparison below would
  // show.
  Step(5);

  EXPECT_EQ(Files::Read(FilePathTools::GetBundleLoadPath("activity/picnic.ab")), newer);
  const auto gets = [&](const std::string& file) {
    // Counts the GETs alone, since the size of a file is asked for separately under the same name.
    return std::ranges::count(server.Received(file), "GET", &LocalServer::Request::method);
  };
  EXPECT_EQ(gets(olderFile), 1);
  EXPECT_EQ(gets(newerFile), 1);
}

// A fetch cut off by an abort of every download, as a room's failed download does, is never answered: the next arrival
// at a home asks for the file again.
TEST_F(ActivityTest, AFileWhoseFetchEveryDownloadsAbortCutOffIsAskedForAgain) {
  const std::string bundle = SmallBundle(TestFolder() / "scratch.ab");
  const std::string file = "activity_picnic_v1_" + Md5::HashEx(bundle) + ".ab";
  Files::Write(TestFolder() / "res/android/activities/PICNIC_1" / file, bundle);
  List(picnic).add_resource_path(file);
  // The size is asked for in the next frame, and its answer held back while every download is aborted.
  server.Expect(file, {.delay = std::chrono::seconds(2)});
  Registry().ParseActivityServerData(list);
  Step();
  DownloadManager::Instance().AbortAllDownloadTask();
  StepSeconds(1);
  // The answer is held back for two seconds and one has passed. A file already there would make
  // the rest of the test prove nothing.
  ASSERT_FALSE(Registry().IsActivityResourcesDownloaded("PICNIC_1"));

  Registry().TryPullActivityRes();
  EXPECT_TRUE(StepUntil([&] { return Registry().IsActivityResourcesDownloaded("PICNIC_1"); }));
}

TEST_F(ActivityTest, AFileNameThatLeavesTheDownloadFolderIsNeverFetched) {
  proto::ResActivity& entry = List(picnic);
  // Three of the names lead out of the folder, by dots, by an absolute path and by a climb after a
  // folder; the last lacks the version and hash of a proper name.
  for (const char* name : {".._.._evil_v1_00.ab", "/etc_evil_v1_00.ab", "a_/../../../v1_00.ab", "short.ab"}) {
    entry.add_resource_path(name);
  }
  Request();
  SetServerClock(kHour);
  // Looks at the server's side: the names must be refused before a request is made, not after a
  // failed download.
  EXPECT_TRUE(server.Received(".ab").empty());
  EXPECT_FALSE(picnic.IsActivityOpened());
}

TEST_F(ActivityTest, ABadEntrySparesTheOthersAndIsTriedAgainWithTheNextList) {
  // A lone brace isn't complete JSON, so reading this entry fails while the one after it must
  // still be taken.
  proto::ResActivity& bad = List(picnic, "{");
  proto::ResActivity& good = List(regatta);
  Request();
  SetServerClock(kHour);
  EXPECT_FALSE(picnic.IsActivityOpened());
  EXPECT_TRUE(regatta.IsActivityOpened());

  bad.set_config(R"({"baskets": 5})");
  good.set_config(R"({"baskets": 5})");
  Request();
  // Asked again too soon, the registry uses the list it has: still one request and the old
  // configs, though the activities are refreshed a second time.
  EXPECT_EQ(server.Received("CGetResActivities").size(), 1u);
  EXPECT_EQ(regatta.refreshes, 2);

  // Moves the device's clock on by the time a list is kept, so the next request reaches the
  // server.
  Clock::Manual()->Advance(ActivityManager::SeverActivityDataFetchCD);
  Request();
  SetServerClock(kHour);
  EXPECT_TRUE(picnic.IsActivityOpened());
  EXPECT_EQ(regatta.baskets, 3) << "an entry with the same id and times is not read again";
}

// A list is used again for five minutes of the device's clock; once the clock is set back past it, it is old.
TEST_F(ActivityTest, AListFromBeforeTheClockWasSetBackIsAskedForAgain) {
  List(picnic);
  Request();
  const struct {
    double moveSeconds;
    size_t requests;
  } moves[] = {{ActivityManager::SeverActivityDataFetchCD - 1, 1}, {-3600, 2}, {-86400, 3}};
  for (const auto& [moveSeconds, requests] : moves) {
    // The moves add up. The first stays one second short of the limit and asks nothing; the second
    // puts the clock before the list's own time, so it is asked for again; the third does the same
    // with the list that came then.
    Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(moveSeconds));
    Request();
    EXPECT_EQ(server.Received("CGetResActivities").size(), requests) << moveSeconds;
  }
}

TEST_F(ActivityTest, OpenOffersTakeTurnsAndOneEndedByHandDropsOut) {
  proto::ResActivity& first = List(picnic);
  List(regatta);
  Registry().ParseActivityServerData(list);
  SetServerClock(kHour);
  Registry().AddEnergyPopActivity(&picnic);
  Registry().AddEnergyPopActivity(&regatta);
  for (int i = 0; i < 3; ++i) ActivityHelper::PopEnergyActivity();
  // Three offers between two activities: the first added gets two, the second one.
  EXPECT_EQ(std::pair(picnic.offers, regatta.offers), std::pair(2, 1));

  first.set_manual_end(true);
  Registry().ParseActivityServerData(list);
  for (int i = 0; i < 4; ++i) ActivityHelper::PopEnergyActivity();
  // One of the four calls offers nothing. The activity ended by hand stays at 2, and the other
  // goes from 1 to 4.
  EXPECT_EQ(std::pair(picnic.offers, regatta.offers), std::pair(2, 4));
}

TEST_F(ActivityTest, TheCollectionRoomJoinsOnlyItsOwnLevels) {
  // The game's own activities of these types leave the registry first, so that the ones made below
  // can stand in their place.
  for (const char* type : {ActivityTypes::CollectRoom, ActivityTypes::Rank}) {
    if (ActivityEntityBase* shipped = Registry().Find(type)) Registry().Unregister(*shipped);
  }
  Picnic room(ActivityTypes::CollectRoom), rank(ActivityTypes::Rank);
  for (const Picnic* activity : {&picnic, &rank, &room}) List(*activity);
  Registry().ParseActivityServerData(list);
  SetServerClock(kHour);
  const auto joining = [](LevelEnum kind) {
    OrderedMap<std::string, ActivityEntityBase*> active;
    ActivityHelper::ActiveActivity(active, kind);
    return active.Keys();
  };
  // The rank activity joins both kinds of level, the room joins its own, and the picnic neither.
  // The order is compared too: the room comes first although it was listed last.
  EXPECT_EQ(joining(LevelEnum::Normal), std::vector{rank.type});
  EXPECT_EQ(joining(LevelEnum::ActivityCollect), (std::vector{room.type, rank.type}));
}

TEST_F(ActivityTest, ASubWindowRepeatsWhileItFitsInsideTheActivity) {
  List(picnic);
  Registry().ParseActivityServerData(list);
  // The two lengths are in seconds, unlike the times elsewhere: a round goes over to its reward
  // after half an hour and is done after an hour.
  auto rounds = ActivityEntityContinuity::Create(&picnic, 0, 0, 0, 1800, 3600);
  SetServerClock(kHour);
  rounds.CheckOrUpdateData();
  SetServerClock(kHour + kHour / 2);
  EXPECT_TRUE(rounds.IsSubActivityInReward());
  SetServerClock(2 * kHour + 1);
  EXPECT_TRUE(rounds.IsCanUpdateData());
  rounds.CheckOrUpdateData();
  // A round starting at two hours would lie past the activity's end, so the update keeps the one
  // that began at one hour.
  EXPECT_EQ(rounds.StartTimeMS, static_cast<uint64_t>(start + kHour));
}

// Types and parameters are read in pairs, and one failing pair fails the whole; empty lists pass.
// In these cases type 3 asks for at least that age in seconds and type 4 for at most: an age of 60
// passes both, while 61 fails type 4.
TEST_F(ActivityTest, ConditionsCountLevelsAndTheAgeOfTheInstallation) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
  const struct {
    int ageSeconds;
    std::vector<int> types, parameters;
    bool passes;
  } cases[] = {{0, {1, 5}, {10, 10}, true},  {0, {1, 5}, {11, 20}, false}, {0, {2, 5}, {0, 9}, false},
               {60, {3, 4}, {60, 60}, true}, {61, {4}, {60}, false},       {0, {}, {}, true},
               {-5, {3}, {60}, false},       {-5, {4}, {60}, true}};
  for (const auto& [ageSeconds, types, parameters, passes] : cases) {
    // A negative age puts the installation later than now, as happens when the device's clock is
    // set back.
    StorageManager::GetStorage<StorageCommon>()->SetInstalledAt(Clock::UnixMilliseconds() - ageSeconds * 1000);
    EXPECT_EQ(ActivityManager::CheckOpenType(types, parameters), passes)
        << ageSeconds << " " << testing::PrintToString(types);
  }
}

}  // namespace
}  // namespace velmora

/*
 * Tests how remotely published values and test groups reach the game. A fetch takes the values
 * from the desktop service, sends the published group to the server and keeps the group it answers
 * with. ABTestManager reads the group when it starts and saves the tests the player joins.
 * Firebase's state and the config outlive a single test, so the fixture resets them, and a group
 * must be set before the manager that reads it starts.
 */
#include "configs/core/ports.h"
#include "liveops/core/ab_test_manager.h"
#include "network/firebase_state.h"
#include "network/remote/changeable_config.h"
#include "platform/tracking/remote_config_service.h"
#include "proto/account.pb.h"
#include "storage/records/storage_common.h"
#include "support/kept_slots.h"
#include "support/live_test.h"

namespace velmora {
namespace {

// Answers with a level count that the test sets: 0 makes a new player, while 1 is already too many
// to join a test.
struct ScriptedProgress : ConfigLevelProgressPort {
  int GetPassedLevelCount() const override { return passed; }
  int passed = 0;
};

class RemoteConfigTest : public LiveTest {
 protected:
  // Firebase and the remote config last the process: each test begins as a new player's first start does, before
  // Firebase has started and in no test group, and leaves Firebase as it found it.
  RemoteConfigTest() {
    FirebaseState::Instance().SetInitialized(false);
    config.SetGroupId("");
  }
  ~RemoteConfigTest() override { FirebaseState::Instance().SetInitialized(firebaseFound); }

  // Steps the game until the fetch is done. A fetch that fails must finish as well, since this
  // also runs offline. A timeout leaves just this helper, and the calling test goes on.
  void Fetch() {
    FirebaseState::Instance().SetInitialized(true);
    const auto task = config.FetchDataAsync();
    ASSERT_TRUE(StepUntil([&] { return task->IsDone(); }));
  }

  // Acts out a new start. The old manager goes first and the group is set before Init, which
  // decides from it which tests to join.
  ABTestManager& StartRun(const std::string& group) {
    Kill<ABTestManager>();
    config.SetGroupId(group);
    ABTestManager::Instance().Init();
    return ABTestManager::Instance();
  }

  // Initialised before the constructor's body switches Firebase off, so it holds the state that
  // the destructor puts back.
  const bool firebaseFound = FirebaseState::Instance().Initialized();
  ChangeableConfig& config = ChangeableConfig::Instance();
  DesktopRemoteConfigService& service = DesktopRemoteConfigService::Use();
  // Declared before progress so that it takes hold of the port ahead of Emplace.
  KeptPort<ConfigLevelProgressPort> keptProgress{configLevelProgress};
  ScriptedProgress& progress = configLevelProgress.Emplace<ScriptedProgress>();
};

TEST_F(RemoteConfigTest, TheFirstFetchAlreadyActsOnItsValues) {
  // Before Firebase has started there is no task to wait for, just null, and the built-in value
  // serves.
  EXPECT_EQ(config.FetchDataAsync(), nullptr);
  EXPECT_EQ(config.AddChangeableConfig("word", "built in"), "built in");
  service.published = {{"word", "remote"},
                       {"group", "Level_B"},
                       {"taichi_configs", R"({"FR": {"android": {"thresholds": [2]}}, "DE": {"ios": {}},
                                              "OTHERS": {"android": {"thresholds": [3]}}})"}};
  // What an earlier start's fetch brought stays for the process: a fetch that fails adds nothing to it.
  const bool hadNewData = config.HasNewRemoteData();
  SetOnline(false);
  Fetch();
  EXPECT_EQ(config.HasNewRemoteData(), hadNewData);
  EXPECT_EQ(config.GetRemoteStringValue("word"), "built in");

  SetOnline(true);
  // Scripted before the fetch, because the fetch leads to this request.
  server.Expect(
      "CGetTestGroups",
      {.reply = std::make_shared<proto::SGetTestGroups>(MessageFrom<proto::SGetTestGroups>("group_ids: 'Level_C'"))});
  Fetch();
  EXPECT_TRUE(config.HasNewRemoteData());
  EXPECT_EQ(config.GetRemoteStringValue("word"), "remote");
  ASSERT_TRUE(StepUntil([&] { return config.IsTargetPlayer(); }));
  // The published Level_B is what goes out; the server's answer, Level_C, is what stays.
  EXPECT_EQ(server.Received<proto::CGetTestGroups>().at(0).group_id(), "Level_B");
  EXPECT_EQ(config.GetGroups(), "Level_C");

  // Countries match in either case. FR has its own threshold, 2, and US takes 3 from OTHERS. DE
  // has an entry without an android part: it gets 0.97, not the 3 of OTHERS.
  for (const auto& [country, threshold] : {std::pair{"fr", 2.0f}, {"us", 3.0f}, {"de", 0.97f}}) {
    StorageManager::GetStorage<StorageCommon>()->SetCountry(country);
    EXPECT_EQ(config.GetTaichiAC25Config().thresholds.at(0), threshold) << country;
  }
}

TEST_F(RemoteConfigTest, RemembersEachGroupOnce) {
  // Whole entries are compared: "12" is added although "123" contains it, while the second "123"
  // and the empty group add nothing.
  for (const char* group : {"123", "12", "123", ""}) config.SetGroupId(group);
  EXPECT_EQ(config.GetGroupsAll(), "123,12");
  EXPECT_FALSE(config.IsTargetPlayer());
}

TEST_F(RemoteConfigTest, OnlyANewPlayerJoinsATestAndThenForGood) {
  const auto row = FromJsonText<RowPtr<TableLevelCount>>(R"({"levelGroupB": 20, "levelGroupC": 30})");
  const struct {
    const char* group;
    int passed, levelGroup;
    bool roomB;
  } cases[] = {{"Level_B", 0, 20, false}, {"LEVEL_C", 0, 30, false}, {"Level_A_B", 0, 0, false},
               {"Room_B", 0, 0, true},    {"Level_B", 1, 0, false},  {"", 0, 0, false}};
  for (const auto& [group, passed, levelGroup, roomB] : cases) {
    // A joined test is kept for good, so without this the first case's Level_B would decide the
    // later ones.
    ABTestManager::Storage().Clear();
    progress.passed = passed;
    const ABTestManager& tests = StartRun(group);
    EXPECT_EQ(tests.GetAbTestLevelGroupId(row), levelGroup) << group;
    EXPECT_EQ(tests.IsRoomTestB(), roomB) << group;
  }
  // The last case ran with an empty group, so no level test is joined at this point.
  EXPECT_EQ(ABTestManager::Instance().LevelGroup(), "_A");
  EXPECT_EQ(StartRun("Level_B").LevelGroup(), "Level_B");
  // The storage is not cleared between these two starts, so the saved Level_B outweighs the new
  // group.
  EXPECT_EQ(StartRun("Level_C").LevelGroup(), "Level_B");
}

TEST_F(RemoteConfigTest, AnEarlierLevelTestIsLeftAndAnEarlierRoomTestKept) {
  StorageABTest& saved = ABTestManager::Storage();
  // Saved before StartRun, as by an earlier start, so that Init finds the old tags.
  saved.FireBaseTag().Set("FireBaseKey_2", true);
  saved.FireBaseRoomTag().Set("FireBaseRoomKey_1", true);
  saved.FireBaseRoomGroup().Set("FireBaseRoomKey_1", "Room_B");
  const ABTestManager& tests = StartRun("Level_Room_C");
  EXPECT_FALSE(saved.FireBaseTag()["FireBaseKey_2"]);
  EXPECT_EQ(tests.LevelGroup(), "_A");
  EXPECT_TRUE(tests.IsRoomTestB());
}

}  // namespace
}  // namespace velmora

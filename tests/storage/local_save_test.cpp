/*
 * Follows the local save all the way round: records in memory, the text StorageManager keeps in
 * Preferences, and the records that the next start reads from it. Stop() and Start() play a
 * restart within one process; a forked child is used where the game must end without shutting
 * down. Between the two, tests write or spoil the stored text, then look at the records, the
 * version counters and what is reported of a lost save.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/random.h"
#include "engine/timing/time.h"
#include "framework/events/sdk_events.h"
#include "storage/ports.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/saved_form.h"
#include "support/kept_slots.h"
#include "support/storage_test.h"
#include "support/store_on_disk.h"

namespace velmora {
namespace {

class LocalSave : public EngineTest {
 protected:
  // Preferences outlast a test, and a start reads them, so they are emptied before any test calls
  // Start().
  LocalSave() { Preferences::DeleteAll(); }

  static StorageManager& Manager() { return StorageManager::Instance(); }
  static StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }
  static StorageM3Game& Game() { return *StorageManager::GetStorage<StorageM3Game>(); }
  // Reads what was stored, not the records in memory, so a change shows here only after a save.
  static Json Saved() { return Json::Parse(ReadSaved("StorageData")); }

  static void Stop() {
    Engine::Instance().Reset();
    // Closed as well, so that the next start reads the store again, and so that a test can change
    // it on the disk or fork in between.
    Preferences::Close();
  }
  static void Start() { LaunchSubSystem<StorageSubSystem>(); }
};

// Whether every member of `part` is in `whole`, in the same order and with the same value.
void ExpectWithin(const Json& part, const Json& whole, const std::string& path = "") {
  // Anything but an object is compared whole, so an array must match in length and order. Only
  // objects may have members in `whole` that `part` lacks.
  if (!part.IsObject()) {
    EXPECT_EQ(whole.Dump(), part.Dump()) << path;
    return;
  }
  // The search only moves forward, which is what checks the order: for {a, b} within {b, a}, "a"
  // is found second, and the search for "b" from there reaches the end and fails.
  auto next = whole.Members().begin();
  for (const auto& [name, value] : part.Members()) {
    next = std::ranges::find(next, whole.Members().end(), name, &JsonMember::name);
    ASSERT_NE(next, whole.Members().end()) << path << '.' << name;
    ExpectWithin(value, next->value, path + '.' + name);
  }
}

// Gives each number and text its own value, so that a field lost or read into another's place
// shows in the comparison. The counter is passed by reference to stay unique across the whole
// tree. Arrays are left as they are.
void MakeValuesDistinct(Json& json, int& counter) {
  if (json.IsObject()) {
    for (JsonMember& member : json.Members()) {
      // The one absent list; the other absent members are texts.
      if (member.name == "deliveredPayments" && member.value.IsNull()) {
        // Without this the null would become a text in the last branch, which is no list.
        member.value = Json(Json::Array{Json(std::to_string(++counter))});
        continue;
      }
      MakeValuesDistinct(member.value, counter);
    }
  } else if (!json.IsArray()) {
    ++counter;
    // A bool can only be made true, and so is not distinct; a null ends up as a text.
    json = json.IsBool() ? Json(true) : json.IsNumber() ? Json(counter) : Json(std::to_string(counter));
  }
}

// The numbers test the edges: 18446744073709551615 is the largest unsigned 64-bit value, and
// 9223372036854775848 is 41 above the largest signed one, so neither survives a pass through a
// signed integer or a double. The bag lists "9" before "2" to show that keys keep their order and
// are not sorted.
TEST_F(LocalSave, AHandWrittenProfileComesBackAsItWas) {
  const char* profile = R"({
    "StorageCommon": {"playerId": 18446744073709551615, "name": "Zoë \"日\"", "naviveVersion": "3",
                      "marketing": {"adGroup": "spring"}, "configHub": {"Slot": {"module": "Slot", "duration": -1}}},
    "StorageHome": {"coins": {"islandId_1": {"_vc0": 1.5, "_vc1": 3}}, "bag": {"9": 1, "2": 4}, "buildReward_Apple": true,
                    "roomData": {"1": {"id": 1, "roomNodes": {"5000000000": {"status": 2, "selectId": "b"}}}},
                    "shopData": {"lastPurchase": 4.99}, "curLevelGroup": "levelGroupB"},
    "StorageSMHome": {"smADWheelRewardData": {"popNum": 2}},
    "StorageM3Game": {"checkDuplicateLayouts": [{"passLayouts": [4, 5]}], "savedLevelRets": ["7#1"],
                      "activityData": {"activityWinStreak": {"a": {"levelDifficult": 2}},
                                       "battlePassData": {"b": {"freeStates": 9223372036854775848}},
                                       "_starChestTM": {"totalStars": 6},
                                       "activityMushroom": {"c": {"progressValue": 0.3}}},
                      "smsandyTreasureLastShovelId": 8},
    "StorageABTest": {"fireBaseTag": {"FireBaseKey_1": false}},
    "StorageScrewMatch": {"levelEnterTime": {"7": 2}}})";
  WriteSaved("StorageData", profile);
  WriteSaved("StorageVersion", "41");
  WriteSaved("RemoteStorageVersion", "40");
  Start();
  EXPECT_EQ(Home().Coins()["islandId_1"]->GetValue(), 15);
  EXPECT_EQ(Game().ActivityData().StarChestTM().TotalStars(), 6);

  // Saving twice with nothing changed must alter neither the content nor the version, which is
  // still 41 below.
  Manager().SaveToLocal();
  Manager().SaveToLocal();
  // Not an equality: the save also writes members that the profile does not mention.
  ExpectWithin(Json::Parse(profile), Saved());
  EXPECT_EQ(ReadSaved("StorageData"), Saved().Dump());
  EXPECT_EQ(Saved()["StorageCommon"]["updatedAt"].AsInt64(), Clock::UnixMilliseconds());
  EXPECT_EQ(ReadSaved("StorageVersion"), "41");
  EXPECT_EQ(ReadSaved("RemoteStorageVersion"), "40");
}

TEST_F(LocalSave, EveryValueOfEveryRootIsKept) {
  Start();
  Manager().SaveToLocal();
  EXPECT_FALSE(Saved()["StorageHome"].Contains("curLevelGroup"));

  // ToJson names unset members too, which the saved text leaves out, so the values are filled in
  // on this form; from the saved one, "curLevelGroup" would go untested.
  Json profile = Json::Parse(Manager().ToJson());
  EXPECT_TRUE(profile["StorageHome"].Contains("curLevelGroup"));
  // Changes when an activity is added or dropped, so the count has to be kept in step with the
  // records.
  EXPECT_EQ(profile["StorageM3Game"]["activityData"].Size(), 74);
  int counter = 0;
  MakeValuesDistinct(profile, counter);
  Stop();
  WriteSaved("StorageData", profile.Dump());
  Start();
  EXPECT_EQ(Json::Parse(Manager().ToJson()), profile);
}

TEST_F(LocalSave, HappensOnceASecondUnlessAFieldCannotWait) {
  Start();
  Home().SetEnergy(1);
  Step();
  // Energy is a field that cannot wait: one frame is enough.
  EXPECT_EQ(Saved()["StorageHome"]["energy"], 1);

  // This field waits for the interval: not yet stored after 0.9 seconds, stored after 1.1.
  Home().SetLastuitype(2);
  StepSeconds(0.9);
  EXPECT_EQ(Saved()["StorageHome"]["lastuitype"], 0);
  StepSeconds(0.2);
  EXPECT_EQ(Saved()["StorageHome"]["lastuitype"], 2);

  // The first two seconds let anything pending be saved. The ten after them must write nothing,
  // since another save would stamp a new updatedAt.
  StepSeconds(2);
  const Json settled = Saved();
  StepSeconds(10);
  EXPECT_EQ(Saved(), settled);
}

TEST_F(LocalSave, HappensOnceASecondWhileTheGameStandsStill) {
  Start();
  // As while an ad plays.
  Time::SetTimeScale(0);
  Home().SetLastuitype(2);
  // Scaled time stands still here, so the interval has to be counted in real time.
  StepSeconds(1.1);
  EXPECT_EQ(Saved()["StorageHome"]["lastuitype"], 2);
}

TEST_F(LocalSave, HappensOnPauseAndOnQuit) {
  Start();
  Home().SetLastuitype(1);
  // No frame is stepped between the change and the check, so the pause itself must save.
  Engine::Instance().SetPaused(true);
  EXPECT_EQ(Saved()["StorageHome"]["lastuitype"], 1);

  Engine::Instance().SetPaused(false);
  Home().SetLastuitype(2);
  Engine::Instance().Shutdown();
  EXPECT_EQ(Saved()["StorageHome"]["lastuitype"], 2);
}

TEST_F(LocalSave, AnUnreadableOneIsSetAsideAndTheGameStartsClean) {
  // Four depths of damage: text that is not Base64, Base64 of too little, JSON cut short, and
  // whole JSON with a number where the bag belongs. The last holds a readable energy of 3, yet 0
  // is expected: a profile is taken whole or not at all.
  const std::function<void()> spoilers[] = {
      [] { Preferences::SetString("StorageData", "?"); },
      [] { Preferences::SetString("StorageData", Base64::Encode("too short")); },
      [] { WriteSaved("StorageData", R"({"StorageHome":{"energy":3)"); },
      [] { WriteSaved("StorageData", R"({"StorageHome":{"energy":3,"bag":7}})"); },
  };
  for (const auto& spoil : spoilers) {
    spoil();
    WriteSaved("StorageVersion", "9");
    WriteSaved("RemoteStorageVersion", "8");
    // Taken before the start, as the save further down replaces it; the backup must hold exactly
    // this text.
    const std::string spoilt = Preferences::GetString("StorageData");
    Start();
    EXPECT_EQ(Home().Energy(), 0);
    // The counters go with the profile, although both were readable.
    EXPECT_EQ(Manager().LocalVersion(), 0);
    EXPECT_EQ(Manager().RemoteVersionACK(), 0);
    Manager().SaveToLocal();
    EXPECT_EQ(Preferences::GetString(StorageManager::backupKey), spoilt);
    Stop();
  }
}

// The save before the last is kept beside it: when the last cannot be read, the game comes back as the one before it,
// and says so until the player has been told; when neither can, it starts anew.
TEST_F(LocalSave, ALastSaveThatCannotBeReadGivesWayToTheOneBefore) {
  // `energy` is what the start after the damage must find: 3 from the previous save, or 0 when
  // neither can be read. The last save held 4. Appending 'x' through SQL leaves the stored
  // checksum as it was, so the value no longer matches it.
  const struct {
    const char* name;
    std::function<void()> spoil;
    int energy;
  } cases[] = {
      {"the last fails its check",
       [] { ChangeOnTheDisk("UPDATE preferences SET value = value || 'x' WHERE key = 'StorageData'"); }, 3},
      {"the last is not enciphered text", [] { Preferences::SetString("StorageData", "?"); }, 3},
      {"the last is gone from the store", [] { ChangeOnTheDisk("DELETE FROM preferences WHERE key = 'StorageData'"); },
       3},
      {"both fail their checks",
       [] { ChangeOnTheDisk("UPDATE preferences SET value = value || 'x' WHERE key LIKE 'StorageData%'"); }, 0},
      {"the last is gone and the previous fails its check",
       [] {
         ChangeOnTheDisk(
             "DELETE FROM preferences WHERE key = 'StorageData';"
             "UPDATE preferences SET value = value || 'x' WHERE key = 'StorageDataPrevious'");
       },
       0},
  };
  for (const auto& [name, spoil, energy] : cases) {
    Preferences::DeleteAll();
    Start();
    Home().SetEnergy(3);
    // Saves the 3 and puts time between its stamp and that of the 4, so that LostSaveTakenFrom can
    // tell the two apart.
    StepSeconds(5);
    // Stamped by the last save so far, which the next makes the previous.
    const uint64_t previousAt = StorageManager::GetStorage<StorageCommon>()->UpdatedAt();
    Home().SetEnergy(4);
    Manager().SaveToLocal();
    const uint64_t version = Manager().LocalVersion();
    Stop();
    spoil();
    // What is left of the last save: the damaged value if its check failed, the plain string if it
    // passes the check but is no save ("?"), or "absent" if the row is gone.
    const std::string spoilt =
        Preferences::GetDamaged("StorageData").value_or(Preferences::GetString("StorageData", "absent"));
    const std::string previous = Preferences::GetDamaged("StorageDataPrevious").value_or("absent");

    Start();
    EXPECT_EQ(Home().Energy(), energy) << name;
    if (energy == 0) {
      EXPECT_EQ(StorageManager::LostLocalSave(), StorageManager::LostSave::StartedAfresh) << name;
      // With its counters at zero, so that the server offers its copy rather than take the new game over it.
      EXPECT_EQ(Manager().LocalVersion(), 0) << name;
      // The backup takes the last save's text, and the previous one's only where the last is gone.
      EXPECT_EQ(Preferences::GetString(StorageManager::backupKey), spoilt == "absent" ? previous : spoilt) << name;
      Stop();
      continue;
    }
    EXPECT_EQ(StorageManager::LostLocalSave(), StorageManager::LostSave::TookThePrevious) << name;
    EXPECT_EQ(StorageManager::LostSaveTakenFrom(), static_cast<int64_t>(previousAt)) << name;
    // The content is older but the version goes past that of the lost save, so the counter never
    // runs backwards.
    EXPECT_GT(Manager().LocalVersion(), version) << name;
    // For the deleted row both sides are "absent": there was nothing to set aside.
    EXPECT_EQ(Preferences::GetString(StorageManager::backupKey, "absent"), spoilt) << name;
    // Saved again within the second, as itself; the next start finds it whole, and nothing more to tell.
    StepSeconds(1.1);
    // Stands for the player having been told; without it the loss would still be reported.
    StorageManager::ForgetLostSave();
    Stop();
    Start();
    EXPECT_EQ(Home().Energy(), 3) << name;
    EXPECT_EQ(StorageManager::LostLocalSave(), StorageManager::LostSave::None) << name;
    Stop();
  }
}

// A save written before the one before it was kept beside it, or before values had checks, gets its previous at the
// first start that reads it: damage before the game saves again, as after a kill, still leaves the game to come back
// to.
TEST_F(LocalSave, ASaveWithoutThePreviousGetsOneAtTheFirstStartThatReadsIt) {
  WriteSaved("StorageData", R"({"StorageHome":{"energy":3}})");
  WriteSaved("StorageVersion", "41");
  // Leaves the table as it was before values had checks; the first start has to cope with the
  // missing column.
  ASSERT_TRUE(ChangeOnTheDisk("ALTER TABLE preferences DROP COLUMN checksum"));
  // The first start runs in a child that leaves by _exit, so no shutdown or destructor gets to
  // save. A failed expectation there would not reach this process, so the exit status carries the
  // result.
  const pid_t child = fork();
  if (child == 0) {
    Start();
    _exit(Home().Energy() == 3 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // One character of the last save's text changed on the disk.
  ASSERT_TRUE(ChangeOnTheDisk(
      "UPDATE preferences SET value = substr(value, 1, 20) || "
      "(CASE substr(value, 21, 1) WHEN 'A' THEN 'B' ELSE 'A' END) || substr(value, 22) WHERE key = 'StorageData'"));
  // Only the copy that the child's start put beside the save can still give the 3.
  Start();
  EXPECT_EQ(Home().Energy(), 3);
  EXPECT_EQ(StorageManager::LostLocalSave(), StorageManager::LostSave::TookThePrevious);
  EXPECT_GT(Manager().LocalVersion(), 41);
}

TEST_F(LocalSave, AnUnreadableCounterCostsNoProgress) {
  WriteSaved("StorageData", R"({"StorageHome":{"energy":3}})");
  WriteSaved("StorageVersion", "nine");
  WriteSaved("RemoteStorageVersion", "8");
  Start();
  EXPECT_EQ(Home().Energy(), 3);
  // The local counter is unreadable, so it is set beyond the remote one, here 8, and the progress
  // counts as newer than the server's.
  EXPECT_GT(Manager().LocalVersion(), 8);
}

TEST_F(LocalSave, SurvivesBeingKilledAtAnyMoment) {
  // Each round changes two things, which with the version must always be found in step.
  const auto playUntilKilled = [](int reports) {
    Start();
    // Goes on from the count that the last attempt left, so the rounds add up over all attempts.
    for (int round = Game().PlayedLevelCount() + 1;; ++round) {
      Game().SetPlayedLevelCount(round);
      Game().PlayedLevelIDs().Add(round);
      Manager().SaveToLocal();
      // A round is reported only after Preferences::Save() has succeeded, so a reported round must
      // survive the kill. Doing this every third round leaves rounds in between that are not yet
      // forced out when the kill comes.
      if (round % 3 == 0 && Preferences::Save() && write(reports, &round, sizeof round) < 0) _exit(1);
    }
  };
  // A fixed seed gives the same delays on each run.
  RandomGenerator moments(1);
  for (int attempt = 0; attempt < 12; ++attempt) {
    // The store is closed before the fork, so that parent and child do not share an open one.
    Stop();
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    if (child == 0) playUntilKilled(reports[1]);
    ASSERT_GT(child, 0);
    // While this end stays open here, the reading loop below would never see the end of the pipe
    // and would hang.
    close(reports[1]);

    int finished = 0;
    // Waits for the first report, so at least one forced save precedes the kill, which then falls
    // up to 20 milliseconds later.
    ASSERT_GT(read(reports[0], &finished, sizeof finished), 0);
    usleep(moments.Range(0, 20'000));
    kill(child, SIGKILL);
    // The child must be gone before this process opens the store. Reports it had already written
    // stay in the pipe, and the loop reads on to the last of them.
    waitpid(child, nullptr, 0);
    while (read(reports[0], &finished, sizeof finished) > 0) continue;
    close(reports[0]);

    Start();
    const int rounds = Game().PlayedLevelCount();
    // May be more than was reported, as later rounds can have reached the disk too.
    EXPECT_GE(rounds, finished);
    EXPECT_EQ(Game().PlayedLevelIDs().Count(), rounds);
    // Each round makes two changes and each raises the version by one: 9 rounds give 18. A save
    // torn between the fields and the version would break this.
    EXPECT_EQ(Manager().LocalVersion(), 2 * rounds);
  }
}

TEST_F(LocalSave, TheFirstRunHappensOnceAndIsSavedWithWhatItGranted) {
  Start();
  const auto grant = [] { Home().SetKey(Home().Key() + 1); };
  EXPECT_TRUE(Manager().RunOnce(grant));
  // Read without a step, so RunOnce has saved the grant before it returns. Otherwise a kill right
  // after could lose the grant or give it twice.
  EXPECT_EQ(Saved()["StorageHome"]["key"], 1);
  Stop();
  Start();
  EXPECT_FALSE(Manager().RunOnce(grant));
  EXPECT_EQ(Home().Key(), 1);
}

TEST_F(LocalSave, LearnsOfTheDeviceAtGrowingIntervals) {
  struct Service : StorageAttributionPort {
    std::optional<Attribution> GetAdjustAttribution() const override {
      askedAt.push_back(static_cast<int>(Clock::RealSeconds()));
      // Each answer differs, so "campaign 1" at the end shows that the first one is kept and later
      // ones do not replace it.
      return Attribution{.campaign = fmt::format("campaign {}", askedAt.size())};
    }
    mutable std::vector<int> askedAt;
  };
  const KeptPort keptAttribution(storageAttribution);
  const Service& service = storageAttribution.Emplace<Service>();
  // Shared with the handler, which is not unsubscribed here and may outlive this function.
  const auto updates = std::make_shared<std::vector<std::string>>();
  EventManager::Instance().Subscribe<NativeVersionChanged>(
      [updates](const NativeVersionChanged& event) { updates->push_back(event.OldVersion); });
  WriteSaved("StorageData", R"({"StorageCommon":{"naviveVersion":"0"}})");
  Start();

  StepSeconds(200);
  // The gaps are 2, 4, 8, 16, 32, 64 and 64 seconds: they double up to 64 and then stay there. The
  // next would fall at 255, beyond the 200 stepped.
  EXPECT_THAT(service.askedAt, testing::ElementsAre(1, 3, 7, 15, 31, 63, 127, 191));
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->Marketing().Campaign(), "campaign 1");
  EXPECT_THAT(*updates, testing::ElementsAre("0"));
}

}  // namespace
}  // namespace velmora

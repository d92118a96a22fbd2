#include <fmt/format.h>

#include <algorithm>

#include "app/modes.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "proto/activity.pb.h"
#include "proto/profile.pb.h"
#include "storage/records/activities/activity_runs.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "storage/records/storage_common.h"
#include "support/kept_slots.h"
#include "support/live_test.h"
#include "support/servers_copy.h"

namespace velmora {
namespace {

using namespace Activity;

// Milliseconds, the unit of the list's times and of the server clock here.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// The least that a model of the mode is; one per type.
template <const char* Type>
struct Fair : ModelBase<Fair<Type>> {
  // The type string is the template argument, so two types give two classes, each with an Instance
  // of its own.
  std::string ActivityType() const override { return Type; }
  // Logs the state entered and drops the one left. Binding to an activity that is already open
  // adds no entry, so a log read after a whole run starts with InReward.
  void OnActivityStateUpdate(State, State now) override { changes.push_back(now); }
  void OnDownloadFinished() override {
    // The base's own handling runs first, so a test that waits on the counter sees the model after
    // it.
    ActivityModel::OnDownloadFinished();
    ++finished;
  }
  void OnDownloadResFailed() override {
    ActivityModel::OnDownloadResFailed();
    ++failed;
  }
  // Returns the base reference so that its address has the type a registry slot takes, IEntity&
  // (*)().
  static IEntity& Get() { return Fair::Instance(); }

  // Filled by the overrides above and read directly by the tests.
  std::vector<State> changes;
  int finished = 0, failed = 0;
};
using Pass = Fair<kBattlePassType>;
using Streak = Fair<kWinStreakType>;
using Recharge = Fair<kRechargeGiftType>;
using Packs = Fair<kThreePackType>;

class TripleMatchActivities : public LiveTest {
 protected:
  // By the time this body runs, `keptModels` has been built from the slots as they stood and
  // `start` has its value, since members are initialised first. The Fill calls and SetServerClock
  // rely on that.
  TripleMatchActivities() {
    models.Fill(kBattlePassType, &Pass::Get);
    models.Fill(kWinStreakType, &Streak::Get);
    models.Fill(kRechargeGiftType, &Recharge::Get);
    models.Fill(kThreePackType, &Packs::Get);
    SetServerClock(0);
  }

  // From `start` on: open for a day, and then one more for the rewards.
  proto::ResActivity& List(const char* type, int64_t from = 0, const std::string& id = "") {
    // The three times move together with `from`: with 3 * kDay the run opens on day 3, ends on day
    // 4 and closes its rewards on day 5. The reference points into `list`, so a test can go on
    // editing the entry until the list is cleared.
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(id.empty() ? std::string(type) + "_1" : id);
    entry.set_activity_type(type);
    entry.set_start_time(start + from);
    entry.set_end_time(start + from + kDay);
    entry.set_reward_end_time(start + from + 2 * kDay);
    return entry;
  }
  // The row number goes into the user data, which ties the entry to a row of the schedule, and the
  // id differs from the key the records use: row 101 has the id "custom_101" and the storage key
  // "Activity_101".
  proto::ResActivity& ListCustom(const char* type, int row) {
    proto::ResActivity& entry = List(type, 0, "custom_" + std::to_string(row));
    entry.set_activity_mode(proto::CUSTOM_MODE);
    entry.set_user_data(std::to_string(row));
    // The end times set by List stay in the entry but do not decide the run: row 101, listed here
    // with an end after one day, gets an entity that is open for fourteen.
    entry.set_start_time(0);
    return entry;
  }

  // Passes the address of the fixture's list, which lives as long as the test. Calling it again is
  // how a test delivers a later list.
  void Init(bool withSchedule = true) {
    Model::Instance().Init(withSchedule ? std::make_unique<ProxyCustom>() : nullptr, &list);
  }
  // Takes an offset from `start` in milliseconds, so 0 is the first instant of a run listed
  // without `from`.
  void SetServerClock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  // Looks the records up at each call. Taking a server's profile replaces them, so a reference
  // kept from before would not show the records in use.
  static StorageActivityCustom& Saved() { return Configure::GetData().Custom(); }
  // The game starts again: the profile is read back, and the registry is set up anew by the next list.
  void Restart() {
    // The registry lets go before the storage is cleared under it. The profile then makes a round
    // trip through JSON, so what is not saved is lost, as between two runs of the game. The list
    // ends empty and the clock keeps its value: the caller lists again and calls Init.
    Model::Instance().Release();
    StorageManager& storage = StorageManager::Instance();
    const std::string saved = storage.ToJson();
    storage.Clear();
    storage.FromJson(saved);
    list.Clear();
  }
  // Valid after an Init with a schedule; Init(false) hands the registry a null proxy, which must
  // not be dereferenced here.
  static ProxyCustom& Schedule() { return static_cast<ProxyCustom&>(*Model::Instance().CustomProxy()); }

  // Declared as a member so that it takes `models` before the constructor body fills the slots.
  KeptSlots<IEntity& (*)()> keptModels{models};
  const int64_t start = 1'900'000'000'000;
  proto::SGetResActivities list;
};

// The streak starts kHour / 60, one minute, after the list arrives. When the clock reaches an hour
// its start has passed, yet it stays unbound, because binding happens in Init and no second list
// comes. The unknown type has no model in the slots and must do no harm.
TEST_F(TripleMatchActivities, TheFirstListOfARunBindsEachStartedActivityOnce) {
  List(kBattlePassType);
  List(kWinStreakType, kHour / 60);
  List("OPS_EVENT_TYPE_SOMETHING_ELSE");
  Init();
  EXPECT_EQ(Pass::Instance().state(), State::Open);
  EXPECT_TRUE(Pass::Instance().IsActivityOpened(true)) << "an activity without files has them all";
  EXPECT_FALSE(Streak::Instance().HasEntity()) << "a server activity that has not started waits for the next run";
  SetServerClock(kHour);
  EXPECT_FALSE(Streak::Instance().IsActivityAlive(false));

  // Written out in full, so it also pins the text of the type constant that the profile uses as a
  // key.
  EXPECT_EQ(Saved().MainActivity()[kBattlePassType]->Id(), "OPS_EVENT_TYPE_TMBATTLEPASS_1");
}

// The game stays open: a later list brings the runs that have started since, and leaves the bound ones as they are.
TEST_F(TripleMatchActivities, ALaterListBindsTheRunsThatStartedSinceAndLeavesTheOthersBound) {
  List(kBattlePassType);
  List(kRechargeGiftType, 3 * kDay);
  Init();
  EXPECT_FALSE(Recharge::Instance().HasEntity());
  // By the second list, at three days and an hour, the pass is past the end of its rewards on day
  // 2. No frame runs between the two counts, so a longer log could only come from the list
  // touching the bound run.
  const size_t passChanges = Pass::Instance().changes.size();

  SetServerClock(3 * kDay + kHour);
  Model::Instance().Init(std::make_unique<ProxyCustom>(), &list);
  ASSERT_TRUE(Recharge::Instance().HasEntity());
  EXPECT_EQ(Recharge::Instance().state(), State::Open);
  EXPECT_EQ(Pass::Instance().changes.size(), passChanges) << "the pass's run is the one it was bound to";

  // Its next run, a week on, takes its place.
  proto::ResActivity& next = *list.mutable_activities(1);
  // Edits the second entry in place: a new id makes it another run, and its times go from days 3
  // to 5 to days 10 to 12. The clock at day 10 and an hour falls inside the new window.
  next.set_activity_id(std::string(kRechargeGiftType) + "_2");
  next.set_start_time(next.start_time() + 7 * kDay);
  next.set_end_time(next.end_time() + 7 * kDay);
  next.set_reward_end_time(next.reward_end_time() + 7 * kDay);
  SetServerClock(10 * kDay + kHour);
  Model::Instance().Init(std::make_unique<ProxyCustom>(), &list);
  EXPECT_EQ(Recharge::Instance().ActivityId(), std::string(kRechargeGiftType) + "_2");
  EXPECT_EQ(Recharge::Instance().state(), State::Open);
}

TEST_F(TripleMatchActivities, OfTwoOverlappingActivitiesOfATypeTheFirstIsItsMainOne) {
  // The named files are not present, so an activity that the registry takes up appears in
  // Downloading(). That makes the list of downloads show whether the second was registered.
  List(kBattlePassType, 0, "first").add_resource_path("ui_a_t1_00.ab");
  List(kBattlePassType, kHour, "second").add_resource_path("ui_b_t1_00.ab");
  Init();
  ASSERT_TRUE(Pass::Instance().HasEntity());
  EXPECT_EQ(Pass::Instance().ActivityId(), "first");
  EXPECT_EQ(Model::Instance().Downloading(), std::vector<std::string>{"first"}) << "the second is not recorded";
}

TEST_F(TripleMatchActivities, WithoutAScheduleServerActivitiesBindAndCustomOnesDoNot) {
  List(kBattlePassType);
  ListCustom(kWinStreakType, 301);
  Init(false);
  EXPECT_EQ(Pass::Instance().state(), State::Open);
  EXPECT_FALSE(Streak::Instance().HasEntity());
}

TEST_F(TripleMatchActivities, StatesFollowTheClockFromEachStartIncludedAndEachChangeIsAnnouncedOnce) {
  int changed = 0, updates = 0;
  // Both listeners are in place before Init, so the opening at binding is among the three state
  // changes counted at the end: Open, InReward, Closed.
  EventDispatcher::Instance().AddEventListener(kStateChangedEvent, [&](const BaseEvent&) { ++changed; });
  EventDispatcher::Instance().AddEventListener(EventEnum::ACTIVITY_UPDATE, [&](const BaseEvent&) { ++updates; });
  List(kBattlePassType);
  Init();
  Step(2);
  // Taken after two frames, so that updates sent for the binding are left out and the two later
  // changes remain.
  const int updatesBefore = updates;
  const struct {
    int64_t at;
    State state;
    bool open, inReward;
    int64_t left, rewardLeft;
  } moments[] = {{0, State::Open, true, false, kDay, 2 * kDay},
                 {kDay - 1, State::Open, true, false, 1, kDay + 1},
                 {kDay, State::InReward, false, true, 0, kDay},
                 {2 * kDay - 1, State::InReward, false, true, 0, 1},
                 // The state still says so at the last instant, which no longer counts as in the reward time.
                 {2 * kDay, State::InReward, false, false, 0, 0},
                 {2 * kDay + 1, State::Closed, false, false, 0, 0}};
  // No frame runs in this loop, yet InReward is in the model's log afterwards: the state moves on
  // as the clock is set and read, not once a frame. Both times left stop at zero: one millisecond
  // past the end of the rewards gives 0 and not -1.
  for (const auto& [at, state, open, inReward, left, rewardLeft] : moments) {
    SetServerClock(at);
    EXPECT_EQ(Pass::Instance().state(), state) << at;
    EXPECT_EQ(Pass::Instance().Entity()->IsActivityOpened(), open) << at;
    EXPECT_EQ(Pass::Instance().Entity()->IsActivityInReward(), inReward) << at;
    EXPECT_EQ(Pass::Instance().GetActivityLeftTime(), left) << at;
    EXPECT_EQ(Pass::Instance().GetActivityRewardLeftTime(), rewardLeft) << at;
  }
  Step(2);
  EXPECT_EQ(Pass::Instance().changes, (std::vector{State::InReward, State::Closed})) << "it is bound when open";
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(updates - updatesBefore, 2);
}

// The profile asks, by type, after the activity that awards an avatar.
TEST_F(TripleMatchActivities, TheProfileLearnsByTypeWhetherAnActivityRunsOrIsInItsRewardTime) {
  List(kBattlePassType);
  Init();
  EXPECT_TRUE(ModeOf(GameMode::TripleMatch).HasActivity(kBattlePassType));
  EXPECT_FALSE(ModeOf(GameMode::TripleMatch).HasActivity("OPS_EVENT_TYPE_SOMETHING_ELSE"));
  EXPECT_FALSE(ModeOf(GameMode::TripleMatch).IsActivityRunning(kWinStreakType)) << "registered, but not listed";
  // Running covers the reward time as well: an hour into the second day both answers are true. One
  // millisecond after the rewards end both are false.
  const struct {
    int64_t at;
    bool running, inReward;
  } moments[] = {{kHour, true, false}, {kDay + kHour, true, true}, {2 * kDay + 1, false, false}};
  for (const auto& [at, running, inReward] : moments) {
    SetServerClock(at);
    EXPECT_EQ(ModeOf(GameMode::TripleMatch).IsActivityRunning(kBattlePassType), running) << at;
    EXPECT_EQ(ModeOf(GameMode::TripleMatch).IsActivityInReward(kBattlePassType), inReward) << at;
  }
}

TEST_F(TripleMatchActivities, DaysAreCountedWithoutWrappingAfterThreeWeeks) {
  // Twenty-five days and an hour are 2,163,600,000 milliseconds, more than a signed 32-bit number
  // holds (2,147,483,647), so a count kept in an int would wrap here. The end is moved out to day
  // 60 so that the run is still open on that day.
  List(kBattlePassType).set_end_time(start + 60 * kDay);
  Init();
  EXPECT_EQ(Pass::Instance().GetDayNum(start + 25 * kDay + kHour), 25);
  // Days are whole ones gone by, counted from 0: the last millisecond of the first day is still
  // day 0.
  EXPECT_EQ(Pass::Instance().GetDayNum(start + kDay - 1), 0);
}

// The list is empty, so nothing is bound, but Init has still set up the registered models. That is
// why the model's own Init, called again, returns false.
TEST_F(TripleMatchActivities, AModelWithoutAnEntityAnswersNothing) {
  Init();
  ActivityModel& pass = Pass::Instance();
  EXPECT_FALSE(pass.IsActivityOpened(false) || pass.IsActivityInReward(false) || pass.IsActivityAlive(false));
  EXPECT_EQ(pass.GetActivityLeftTime() + pass.GetActivityRewardLeftTime() + pass.GetDayNum(), 0);
  EXPECT_EQ(pass.GetActivityLeftTimeString() + pass.ToString(), "");
  EXPECT_EQ(pass.GetDownloadProgress(), 0.f);
  EXPECT_FALSE(pass.Init()) << "the registry has set it up";
}

TEST_F(TripleMatchActivities, ANewPlayerIsANoviceWhoseGroupsStartTheirFirstRows) {
  Init();
  EXPECT_EQ(Schedule().status(), Custom::Status::Novice);
  EXPECT_EQ(Saved().LoginTime(), 1);
  std::vector<int> created;
  for (const auto& item : Saved().CustomList()) created.push_back(item->Id());
  // Rows 101 and 201 are the first of their groups. They are written to the profile before the
  // server names them, so an item here does not mean that its activity has started.
  EXPECT_EQ(created, (std::vector{101, 201})) << "the group for those who are no novice waits";
  EXPECT_EQ(Schedule().EntitiesOf(1).front()->state(), State::None) << "until the server names it";

  // A new day counts as another login once a frame has run. Row 101 was not listed and so has not
  // started, and its group has nothing to hand over from.
  SetServerClock(kDay);
  Step();
  EXPECT_EQ(Saved().LoginTime(), 2);
  EXPECT_EQ(Saved().CustomList().size(), 2u) << "nothing in the first two groups has handed over";
}

TEST_F(TripleMatchActivities, ACustomActivityStartsWhenFirstAskedAndItsGroupGoesOnADayAfterItsEnd) {
  Configure::GetData().SetMainLevel(3);
  ListCustom(kBattlePassType, 101);
  Init();
  ASSERT_TRUE(Pass::Instance().HasEntity());
  EntityBase& pass = *Pass::Instance().Entity();
  // The clock stood at 0 when the entity was first asked for its time, so the run is counted from
  // `start`: fourteen days open, then two for the rewards.
  EXPECT_EQ(pass.StartTime(), static_cast<uint64_t>(start));
  EXPECT_EQ(pass.EndTime(), static_cast<uint64_t>(start + 14 * kDay));
  EXPECT_EQ(pass.RewardEndTime(), static_cast<uint64_t>(start + 16 * kDay));
  EXPECT_EQ(pass.state(), State::Open);
  EXPECT_EQ(pass.StorageKey(), "Activity_101");

  const auto created = [] { return Saved().CustomList().size(); };
  // The two items are rows 101 and 201. On day 15 the pass is in its reward time; a millisecond
  // after day 16 it has closed, but the day's pause is not over. A millisecond after day 17 it is,
  // and row 102 is added at the end of the list.
  for (const int64_t at : {15 * kDay, 16 * kDay + 1}) {
    SetServerClock(at);
    Step(3);
    EXPECT_EQ(created(), 2u) << at;
  }
  EXPECT_EQ(pass.state(), State::Closed);
  SetServerClock(17 * kDay + 1);
  Step(3);
  ASSERT_EQ(created(), 3u);
  EXPECT_EQ(Saved().CustomList()[2]->Id(), 102);
}

// A row of the schedule has one entity. An update that moves the rows of a group can bring the turn back to a row that
// has run, and a profile saved then lists it twice: the earlier listing is dropped and the run under way goes on, and
// the group goes on with its other rows.
TEST_F(TripleMatchActivities, EachRowOfTheScheduleRunsOnceWhateverTheProfileOrTheOrderOffers) {
  // Builds an item as a profile would hold it after the row had started at `startedAt`.
  const auto saved = [&](int row, int64_t startedAt) {
    auto item = std::make_shared<StorageActivityCustomItem>();
    item->SetId(row);
    item->SetActivityType(kBattlePassType);
    item->SetUserData(std::to_string(row));
    item->SetActivityId("custom_" + std::to_string(row));
    item->SetStartTime(static_cast<uint64_t>(startedAt));
    return item;
  };
  const struct {
    std::vector<int> listed;
    int64_t at;
    std::vector<std::string> entities;
    int64_t firstStart;
  } cases[] = {// The later listing started a minute after the earlier one: it is the run under way.
               {{101, 101}, kHour, {"101"}, start + 60'000},
               // Run first under another order, ended, and a day gone by after its rewards.
               {{102}, 17 * kDay + kHour, {"102", "101"}, start}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entities.size());
    // Lets the registry go before its saved rows are replaced, so that the Init below sets the
    // schedule up from this case's rows alone.
    Model::Instance().Release();
    Saved().CustomList().Clear();
    SetServerClock(c.at);
    // The listings start a minute apart in their order, which tells the two for row 101 apart by
    // their start.
    for (size_t i = 0; i < c.listed.size(); ++i)
      Saved().CustomList().Add(saved(c.listed[i], start + static_cast<int64_t>(i) * 60'000));
    Init();
    std::vector<std::string> entities;
    for (const EntityCustom* entity : Schedule().EntitiesOf(1)) entities.push_back(entity->UserData());
    EXPECT_EQ(entities, c.entities);
    std::vector<std::string> kept;
    // Other groups write their rows to the same list, so the items are narrowed to the pass's type
    // before they are compared.
    for (const auto& item : Saved().CustomList())
      if (item->ActivityType() == kBattlePassType) kept.push_back(item->UserData());
    EXPECT_EQ(kept, c.entities) << "the profile keeps one item a row";
    ASSERT_FALSE(Schedule().EntitiesOf(1).empty());
    EXPECT_EQ(Schedule().EntitiesOf(1).front()->StartTime(), static_cast<uint64_t>(c.firstStart));
  }
}

// Taking the server's copy of the profile reads new records in place of the schedule's; the list that the login asks
// for next sets the schedule up on them, so that what it writes afterwards is saved and outlasts a restart.
TEST_F(TripleMatchActivities, TheScheduleGoesOnInTheRecordsOfAProfileTakenFromTheServer) {
  ListCustom(kBattlePassType, 101);
  Init();
  ASSERT_TRUE(Pass::Instance().HasEntity());
  StorageManager& profile = StorageManager::Instance();
  // The copy is made while the run is under way, so the taken profile holds row 101 too, but in
  // new record objects.
  const auto copy = ServersCopyOfTheProfile();
  profile.ResolveProfileConfict(copy, true);
  Init();

  // The clock moves on before the end, so that the end time saved, an hour after `start`, cannot
  // be mistaken for the start time.
  SetServerClock(kHour);
  ASSERT_TRUE(Pass::Instance().HasEntity());
  Pass::Instance().Entity()->SetManualEnd(true);
  // The registry and the profile are released and the preferences closed before the reload, so
  // that the row found below was read from the store and is not an object left in memory.
  Model::Instance().Release();
  profile.Release();
  Preferences::Close();
  profile.Reload();
  const auto& items = Saved().CustomList();
  const auto row = std::ranges::find_if(items, [](const auto& item) { return item->Id() == 101; });
  ASSERT_NE(row, items.end());
  EXPECT_TRUE((*row)->ManualEnd()) << "the end is in the profile on the disk";
  EXPECT_EQ((*row)->ManualEndTime(), static_cast<uint64_t>(start + kHour));
}

// Until that list the run goes on, on the taken profile's records: the activity that the player ends reads and ends
// its row there, and the group does not start again a row that the taken profile has started.
TEST_F(TripleMatchActivities, BeforeTheNextListTheScheduleReadsAndWritesTheRowsOfAProfileTakenFromTheServer) {
  Configure::GetData().SetMainLevel(3);
  ListCustom(kBattlePassType, 101);
  Init();
  ASSERT_TRUE(Pass::Instance().HasEntity());
  // Searches the current profile anew at each call and returns all matches, so that a second
  // record for the row would show in the size.
  const auto row = [](int id) {
    std::vector<std::shared_ptr<StorageActivityCustomItem>> found;
    for (const auto& item : Saved().CustomList())
      if (item->Id() == id) found.push_back(item);
    return found;
  };
  // The server's copy: the pass started an hour earlier, on another device.
  StorageManager& profile = StorageManager::Instance();
  const auto pass = row(101).at(0);
  // The earlier start is in the profile just while the copy is made, and then put back. The two
  // profiles now differ by an hour, and the start read after the copy is taken tells which one the
  // schedule uses.
  pass->SetStartTime(static_cast<uint64_t>(start - kHour));
  const auto copy = ServersCopyOfTheProfile();
  pass->SetStartTime(static_cast<uint64_t>(start));
  profile.ResolveProfileConfict(copy, true);

  EXPECT_EQ(Pass::Instance().StartTime(), static_cast<uint64_t>(start - kHour));
  SetServerClock(kHour);
  Pass::Instance().Entity()->SetManualEnd(true);
  // One record means that the end was written to the taken row and not to another one added beside
  // it.
  ASSERT_EQ(row(101).size(), 1u);
  EXPECT_TRUE(row(101)[0]->ManualEnd()) << "the end is the taken profile's";
  EXPECT_EQ(row(101)[0]->ManualEndTime(), static_cast<uint64_t>(start + kHour));
}

TEST_F(TripleMatchActivities, BeforeTheNextListTheScheduleDoesNotStartARowAgainThatATakenProfileHasStarted) {
  Configure::GetData().SetMainLevel(3);
  ListCustom(kBattlePassType, 101);
  Init();
  // One millisecond after the rewards end: the pass is closed, but the day before the group goes
  // on has not passed, so row 102 is not yet in the local profile.
  SetServerClock(16 * kDay + 1);
  Step(3);
  ASSERT_EQ(Pass::Instance().state(), State::Closed);
  // The server's copy: the group's next row began on another device as the pass closed.
  StorageManager& profile = StorageManager::Instance();
  auto next = std::make_shared<StorageActivityCustomItem>();
  next->SetId(102);
  next->SetActivityType(kBattlePassType);
  next->SetUserData("102");
  next->SetStartTime(static_cast<uint64_t>(start + 16 * kDay + 2));
  // Row 102 is in the profile just long enough to be copied. After the removal it is known from
  // the server's copy alone.
  Saved().CustomList().Add(next);
  const auto copy = ServersCopyOfTheProfile();
  Saved().CustomList().Remove(next);
  profile.ResolveProfileConfict(copy, true);

  // The moment at which the group would start row 102 by itself. A single start, two milliseconds
  // after day 16, shows that it neither added the row again nor gave it a new start.
  SetServerClock(17 * kDay + 1);
  Step(3);
  std::vector<uint64_t> starts;
  for (const auto& item : Saved().CustomList())
    if (item->Id() == 102) starts.push_back(item->StartTime());
  EXPECT_EQ(starts, std::vector{static_cast<uint64_t>(start + 16 * kDay + 2)});
}

TEST_F(TripleMatchActivities, AManualEndClosesACustomActivityAndItsMainRecordAtOnce) {
  ListCustom(kBattlePassType, 101);
  Init();
  SetServerClock(kHour);
  EntityBase& pass = *Pass::Instance().Entity();
  // The end counts at once, without a frame: the main record's end becomes the present moment, an
  // hour in, in place of the fourteenth day.
  pass.SetManualEnd(true);
  EXPECT_EQ(pass.state(), State::Closed);
  EXPECT_EQ(Saved().MainActivity()[kBattlePassType]->Endtime(), start + kHour);
}

TEST_F(TripleMatchActivities, ACustomActivityWaitsADayAfterAServerActivityOfItsType) {
  Init();
  // Records a server activity as the type's main one, holding it until `start`. The table shows
  // another server activity let in at that instant, and a custom one a full day later; a
  // millisecond earlier each is refused.
  Schedule().SaveMainActivity(kWinStreakType, Mode::OperatingMode, "server", start, false);
  const struct {
    int64_t at;
    bool custom, server;
  } cases[] = {{-1, false, false}, {0, false, true}, {kDay - 1, false, true}, {kDay, true, true}};
  for (const auto& [at, custom, server] : cases) {
    EXPECT_EQ(Schedule().CheckActivityIsMain(kWinStreakType, Mode::CustomMode, "301", start + at), custom) << at;
    EXPECT_EQ(Schedule().CheckActivityIsMain(kWinStreakType, Mode::OperatingMode, "next", start + at), server) << at;
  }
}

TEST_F(TripleMatchActivities, ConditionsCountTheModesLevelAndWhetherThePlayerHasPaid) {
  // At level 10 the table shows type 1 passing from its parameter up (10 passes, 11 does not),
  // type 8 strictly above it (9 passes, 10 does not) and type 5 strictly below it (11 passes, 10
  // does not).
  Configure::GetData().SetMainLevel(10);
  // Sixty seconds ago: type 3 passes with 60, and type 4 does not with 59.
  StorageManager::GetStorage<StorageCommon>()->SetInstalledAt(Clock::UnixMilliseconds() - 60'000);
  const struct {
    std::vector<int> types, parameters;
    bool passes;
  } cases[] = {{{1}, {10}, true},       {{1}, {11}, false}, {{5}, {10}, false}, {{5}, {11}, true},
               {{8}, {10}, false},      {{8}, {9}, true},   {{2}, {1}, false},  {{2}, {2}, true},
               {{2}, {3}, true},        {{3}, {60}, true},  {{4}, {59}, false}, {{6, 7, 9}, {0, 0, 0}, true},
               {{1, 8}, {1, 10}, false}};
  // Several types pass together or not at all: in the last case level 10 meets type 1 with 1 but
  // not type 8 with 10, so the whole is refused.
  for (const auto& [types, parameters, passes] : cases) {
    EXPECT_EQ(UtilsCustom::CheckOpenType(types, parameters), passes) << testing::PrintToString(types);
  }
  // With revenue recorded, the pair {2}, {1}, refused in the table above, passes.
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(99);
  EXPECT_TRUE(UtilsCustom::CheckOpenType(std::vector{2}, std::vector{1}));
}

TEST_F(TripleMatchActivities, FourActivitiesWithMissingFilesDownloadThreeAtATime) {
  const char* types[] = {kBattlePassType, kWinStreakType, kRechargeGiftType, kThreePackType};
  // The four files have different names, so none of the downloads can stand for another.
  for (const char* type : types) List(type).add_resource_path(std::string("ui_") + type + "_t1_00.ab");
  Init();
  EXPECT_EQ(Model::Instance().Downloading().size(), 3u);
  // The packs, listed last, wait for a place. Their failure shows that a failed download gives its
  // place up, and by then the three before them have failed as well.
  ASSERT_TRUE(StepUntil([] { return Packs::Instance().failed > 0; }));
  EXPECT_EQ(Pass::Instance().failed + Streak::Instance().failed + Recharge::Instance().failed, 3);
  // With true the question includes the files, which are missing; with false it is about the time
  // alone, and the run is open.
  EXPECT_FALSE(Pass::Instance().IsActivityOpened(true));
  EXPECT_TRUE(Pass::Instance().IsActivityOpened(false));
}

TEST_F(TripleMatchActivities, AFileNameThatLeavesTheDownloadFolderIsNeverFetchedNorPresent) {
  proto::ResActivity& entry = List(kBattlePassType);
  for (const char* name : {".._.._evil_v1_00.ab", "a_/../../../v1_00.ab", "short.ab"}) {
    // Each name counts as still to be downloaded, so the activity cannot pass for complete; the
    // download then fails without a request reaching the server.
    entry.add_resource_path(name);
    EXPECT_TRUE(ResHotUpdate::IsFileNeedDownload(name)) << name;
  }
  Init();
  ASSERT_TRUE(StepUntil([] { return Pass::Instance().failed > 0; }));
  EXPECT_TRUE(server.Received(".ab").empty());
  EXPECT_FALSE(Pass::Instance().IsActivityOpened(true));
}

// Each start binds the run that the server lists then, and its model makes a record for it. The runs before go but
// for the newest; the record of the schedule's own activity stays.
TEST_F(TripleMatchActivities, OnlyTheNewestServerRunsKeepTheirRecordsFromOneStartToTheNext) {
  constexpr int kRuns = 6;
  // From the start to the end of the rewards, so one run closes as the next begins and an hour
  // into a run there is a single one to bind.
  constexpr int64_t kRun = 2 * kDay;
  const auto gifts = [] { return Configure::GetData().ActivityTMRechargeGiftPack().Keys(); };
  for (int run = 1; run <= kRuns; ++run) {
    // Restart empties the list, so each round lists its own gift and the pass again. The first
    // round begins on the new profile.
    if (run > 1) Restart();
    SetServerClock((run - 1) * kRun + kHour);
    List(kRechargeGiftType, (run - 1) * kRun, fmt::format("gift_{}", run));
    ListCustom(kBattlePassType, 101);
    Init();
    ASSERT_EQ(Recharge::Instance().RecordKey(), fmt::format("Activity_gift_{}", run));
    ASSERT_EQ(Pass::Instance().RecordKey(), "Activity_101");
    Configure::GetData().ActivityTMRechargeGiftPack().GetOrAdd(Recharge::Instance().RecordKey())->SetBuyIndex(run);
    Configure::GetData().ActivityTMBattlePass().GetOrAdd(Pass::Instance().RecordKey())->SetCollectPoint(run);
    // Init makes room before the new record exists. In the fourth run it leaves gifts 2 and 3, and
    // the record just added makes three again.
    EXPECT_EQ(gifts().size(), std::min<size_t>(run, kActivityRunsKept)) << run;
  }
  EXPECT_EQ(gifts(), (std::vector<std::string>{"Activity_gift_4", "Activity_gift_5", "Activity_gift_6"}));
  EXPECT_EQ(Configure::GetData().ActivityTMRechargeGiftPack()["Activity_gift_5"]->BuyIndex(), 5)
      << "the run before stays as it was";
  const auto& passes = Configure::GetData().ActivityTMBattlePass();
  EXPECT_EQ(passes.Keys(), std::vector<std::string>{"Activity_101"});
  // All six rounds wrote to the one record of row 101, so it holds the last number.
  EXPECT_EQ(passes["Activity_101"]->CollectPoint(), kRuns);
  // The dropped runs must be gone from the saved text too, not just from the keys in memory.
  EXPECT_EQ(StorageManager::Instance().ToJson().find("Activity_gift_3"), std::string::npos);

  // The next start lists the same run: there is nothing to forget.
  Restart();
  // Read after the restart, so that it measures what this Init changes and not the reload. A start
  // with nothing to forget must not count as a change of the profile.
  const uint64_t version = StorageManager::Instance().LocalVersion();
  SetServerClock((kRuns - 1) * kRun + 2 * kHour);
  List(kRechargeGiftType, (kRuns - 1) * kRun, fmt::format("gift_{}", kRuns));
  ListCustom(kBattlePassType, 101);
  Init();
  EXPECT_EQ(gifts().size(), kActivityRunsKept);
  EXPECT_EQ(Configure::GetData().ActivityTMRechargeGiftPack()["Activity_gift_6"]->BuyIndex(), kRuns);
  EXPECT_EQ(StorageManager::Instance().LocalVersion(), version);
}

// A profile saved before records were forgotten holds one for every run of every activity, among the schedule's.
TEST_F(TripleMatchActivities, AnOldProfileWithTheRecordsOfManyRunsIsTrimmedByTheFirstList) {
  StorageActivity& data = Configure::GetData();
  // The saved schedule names rows 101 and 301, which is what marks Activity_101 and Activity_301
  // as its own records among those of server runs.
  for (const auto& [row, type] : {std::pair{101, kBattlePassType}, std::pair{301, kWinStreakType}}) {
    auto item = std::make_shared<StorageActivityCustomItem>();
    item->SetId(row);
    item->SetActivityType(type);
    item->SetUserData(std::to_string(row));
    data.Custom().CustomList().Add(item);
  }
  // Five runs, with the schedule's row after the second.
  const auto fill = [](auto& records, const std::string& row) {
    // The row's record comes third of six. If it were counted by age with the others it would be
    // outside the newest three and be lost, so its survival shows that it is told apart.
    for (int run = 1; run <= 5; ++run) {
      records.GetOrAdd(fmt::format("Activity_old_{}", run));
      if (run == 2 && !row.empty()) records.GetOrAdd(row);
    }
  };
  fill(data.ActivityTMBattlePass(), "Activity_101");
  fill(data.ActivityTMWinStreak(), "Activity_301");
  fill(data.ActivityTMRechargeGiftPack(), "");
  fill(data.ActivityTMThreeGiftPack(), "");
  // A value in a record that is to stay, to show that trimming leaves its contents alone.
  data.ActivityTMRechargeGiftPack()["Activity_old_5"]->SetBuyIndex(2);
  Restart();

  SetServerClock(kHour);
  // Binds the gifts to Activity_old_6, for which no record exists yet.
  List(kRechargeGiftType, 0, "old_6");
  ListCustom(kBattlePassType, 101);
  Init();
  using Keys = std::vector<std::string>;
  const StorageActivity& trimmed = Configure::GetData();
  EXPECT_EQ(trimmed.ActivityTMBattlePass().Keys(),
            (Keys{"Activity_101", "Activity_old_3", "Activity_old_4", "Activity_old_5"}))
      << "bound to the schedule's row";
  // Row 301 is in the saved schedule but not in this list, and its record stays all the same.
  EXPECT_EQ(trimmed.ActivityTMWinStreak().Keys(),
            (Keys{"Activity_301", "Activity_old_3", "Activity_old_4", "Activity_old_5"}))
      << "bound to nothing";
  // Two and not three: a place is kept for the bound run's record, so that making it brings the
  // count to the limit and not past it.
  EXPECT_EQ(trimmed.ActivityTMRechargeGiftPack().Keys(), (Keys{"Activity_old_4", "Activity_old_5"}))
      << "bound to a run whose record is still to be made";
  EXPECT_EQ(trimmed.ActivityTMThreeGiftPack().Keys(), (Keys{"Activity_old_3", "Activity_old_4", "Activity_old_5"}));
  EXPECT_EQ(trimmed.ActivityTMRechargeGiftPack()["Activity_old_5"]->BuyIndex(), 2);
}

}  // namespace
}  // namespace velmora

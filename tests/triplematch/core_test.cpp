/*
 * Tests the building blocks under a triple-match level without playing one: the subsystem manager,
 * the banner and wall formulas, the level record, the state machine and the entry into the lobby.
 * Recording fakes write each call into a list, and the tests compare that whole list, so order and
 * missing calls count as much as the calls themselves. Tests that listen for events step a frame
 * after dispatching and before they read the result.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "framework/core/sub_system_manager.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_sub_system.h"
#include "support/content_test.h"

namespace velmora {
namespace {

// One list shared by all recorders, which the manager creates itself and so cannot be handed a
// log. It lives as long as the process; a test that reads it must clear it first.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The letter makes every recorder a type of its own, with its own global instance. Init adds "
// published" if that instance can already be reached, so the plain "init A" in the expected list
// proves that Init runs before publishing.
template <char Name>
struct Recorder : GlobalSystemTM<Recorder<Name>>, IInitable, IUpdatable {
  void Init() override {
    Journal().push_back(std::string("init ") + Name + (IGlobal<Recorder>::HasInstance() ? " published" : ""));
  }
  void Release() override { Journal().push_back(std::string("release ") + Name); }
  void Update(float) override { Journal().push_back(std::string("update ") + Name); }
};

TEST(RcSubSystemMgr, InitialisesBeforePublishingAndReleasesInReverseAcrossGroups) {
  Journal().clear();
  RcSubSystemMgr manager;
  manager.Init();
  ASSERT_TRUE(manager.AddGroup("Framework"));
  EXPECT_FALSE(manager.AddGroup("Framework"));
  EXPECT_TRUE(manager.AddSubSystem<Recorder<'A'>>());
  EXPECT_TRUE(manager.AddSubSystem<Recorder<'B'>>("Framework"));
  // A missing group is made on the way.
  EXPECT_TRUE(manager.AddSubSystem<Recorder<'C'>>("Gameplay"));
  EXPECT_TRUE(manager.AddSubSystem<Recorder<'D'>>());
  manager.Update(0.016f);
  // Holds the last subsystem past the release, so that its Enable flag can still be read at the
  // end.
  const auto held = Recorder<'D'>::Instance().shared_from_this();
  manager.Release();
  // Updating after the release must reach nobody: the expected journal has one update per
  // subsystem.
  manager.Update(0.016f);

  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"init A", "init B", "init C", "init D", "update A", "update B", "update C",
                                      "update D", "release D", "release C", "release B", "release A"}));
  EXPECT_FALSE(held->Enable);
}

// The 3D lobby enters its two groups again each time the player comes back to it; that is no error, while the app's
// manager still reports a group it is given twice.
TEST(RcSubSystemMgr, RefusesATakenGroupNameWithoutLoggingAnError) {
  // Counts only error lines that mention the failed AddGroup, so other log output cannot disturb
  // the result. Both managers refuse the two repeated names with false; the lobby's logs 0 errors
  // for them and the app's logs 2.
  const auto errorsOfARepeatedGroup = [](SubSystemManager& manager) {
    int errors = 0;
    const Log::Listener listener([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error && line.find("AddGroup failed") != std::string_view::npos) ++errors;
    });
    EXPECT_TRUE(manager.AddGroup("Framework"));
    EXPECT_TRUE(manager.AddGroup("Gameplay"));
    EXPECT_FALSE(manager.AddGroup("Framework"));
    EXPECT_FALSE(manager.AddGroup("Gameplay"));
    return errors;
  };
  RcSubSystemMgr lobby;
  EXPECT_EQ(errorsOfARepeatedGroup(lobby), 0);
  SubSystemManager app;
  EXPECT_EQ(errorsOfARepeatedGroup(app), 2);
}

TEST(RcSubSystemMgr, WithoutAGroupAddsNothing) {
  RcSubSystemMgr manager;
  EXPECT_FALSE(manager.AddSubSystem<Recorder<'E'>>());
}

// A banner of d world units: the box's front and back move up by the wall lift, the bar by the bar lift.
TEST(MatchEnvSystemTM, ABannerLiftsTheWallsAndTheBarByItsHeightWithinLimits) {
  // The walls rise by 0.7 of the banner until they stop at 0.58: 0.5 gives 0.35, while 1 and 3
  // both give 0.58. The bar keeps no single ratio, with 0.13 at 0.1 but 0.25 at 0.5, and stops at
  // 0.6. A negative height lifts nothing.
  const struct {
    float d, walls, bar;
  } cases[] = {{0, 0, 0},         {-0.3f, 0, 0},   {0.1f, 0.07f, 0.13f}, {0.5f, 0.35f, 0.25f},
               {1, 0.58f, 0.52f}, {3, 0.58f, 0.6f}};
  for (const auto& [d, walls, bar] : cases) {
    const MatchEnvSystemTM::BannerLift lift = MatchEnvSystemTM::LiftForBanner(d);
    EXPECT_NEAR(lift.walls, walls, 1e-5f) << d;
    EXPECT_NEAR(lift.bar, bar, 1e-5f) << d;
  }
}

TEST(MatchEnvSystemTM, ACrowdedFloorLeansTheTopWallBackUpToTwelveDegrees) {
  // An empty result means no tilt, which is also the answer when the second argument is 0. From 30
  // to 35 over 10 the lean grows by 1.5 degrees, and at 90 it is still the -12.1 reached at 35.
  EXPECT_FALSE(MatchEnvSystemTM::TopWallTilt(28, 10));
  EXPECT_FALSE(MatchEnvSystemTM::TopWallTilt(5, 0));
  EXPECT_NEAR(*MatchEnvSystemTM::TopWallTilt(30, 10), -10.6f, 1e-4f);
  EXPECT_NEAR(*MatchEnvSystemTM::TopWallTilt(35, 10), -12.1f, 1e-4f);
  EXPECT_NEAR(*MatchEnvSystemTM::TopWallTilt(90, 10), -12.1f, 1e-4f);
}

class RcLevelDataTest : public EngineTest {
 protected:
  RcLevelDataTest() { LaunchSubSystem<StorageSubSystem>(); }
};

TEST_F(RcLevelDataTest, CountsTriplesAndBoostsWhileInitialised) {
  RcLevelData data;
  data.Init();
  auto& bus = EventDispatcher::Instance();
  // An event with -1 adds a triple and one with 1 takes it back, so kind 71 ends at 2 - 1 = 1.
  bus.DispatchEvent(MatchTripleEvent(71, -1));
  bus.DispatchEvent(MatchTripleEvent(71, -1));
  bus.DispatchEvent(MatchTripleEvent(71, 1));
  bus.DispatchEvent(MatchTripleEvent(5, -1));
  bus.DispatchEvent(TMatchGameUseBoost(50010));
  bus.DispatchEvent(TMatchGameUseBoost(50010));
  Step();
  EXPECT_EQ(data.tripleItems, (std::map<int, int>{{5, 1}, {71, 1}}));
  EXPECT_EQ(data.BoostUseInfo, (std::map<int, int>{{50010, 2}}));

  data.Release();
  // After Release the record no longer listens, so kind 5 stays at 1.
  bus.DispatchEvent(MatchTripleEvent(5, -1));
  Step();
  EXPECT_EQ(data.tripleItems.at(5), 1);
}

// The level's end events report the boosts used as the player used them, not sorted by id.
TEST_F(RcLevelDataTest, BoostUseTextFollowsTheOrderOfFirstUse) {
  RcNormalLevelCtl& level = RcNormalLevelCtl::Instance();
  level.Init();
  EXPECT_EQ(level.BoostUseText(), "");
  // 50012 is used first, then 50010. A map sorted by id would put 50010 in front, which is what
  // the expected text rules out.
  for (const int id : {50012, 50010, 50012, 50010, 50010})
    EventDispatcher::Instance().DispatchEvent(TMatchGameUseBoost(id));
  Step();
  EXPECT_EQ(level.BoostUseText(), "50012:2;50010:3;");
  // The next level starts its own count.
  level.Init();
  EXPECT_EQ(level.BoostUseText(), "");
  level.Release();
}

TEST_F(RcLevelDataTest, StoredRecordRoundTripsAndBrokenTextIsRefused) {
  RcLevelData data;
  data.level = 7;
  data.win = true;
  data.LastTimes = 41.5f;
  // NormalItemId is left unset on purpose: it must come back unset, not as an empty list.
  data.LayoutTMCfg = Rc::LayoutRc{.Id = 1007, .TargetItemId = {3, 4}, .TargetItemCnt = {6, 3}};
  data.tripleItems = {{3, 6}};
  const auto back = RcLevelData::FromJson(data.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, 7);
  EXPECT_TRUE(back->win);
  EXPECT_FLOAT_EQ(back->LastTimes, 41.5f);
  ASSERT_TRUE(back->LayoutTMCfg);
  EXPECT_EQ(back->LayoutTMCfg->TargetItemCnt, (std::vector<int>{6, 3}));
  EXPECT_FALSE(back->LayoutTMCfg->NormalItemId);
  EXPECT_EQ(back->tripleItems, data.tripleItems);

  // No JSON at all, an array where an object is needed, a field of the wrong type, and empty text.
  // Each gives an empty result instead of a half-filled record.
  for (const char* broken : {"not json", "[1,2]", "{\"level\": \"seven\"}", ""}) {
    EXPECT_FALSE(RcLevelData::FromJson(broken)) << broken;
  }
}

// A state that records its visits and enters after a number of frames.
struct FakeState : IFsmStateRc {
  FakeState(RcFsmStateEnum type, std::vector<std::string>& log) : type(type), log(log) {}
  RcFsmStateEnum TypeRc() const override { return type; }
  Routine PreEnterAsync(FsmParamRcPtr param) override { return Enter(this); }
  static Routine Enter(FakeState* self) {
    self->log.push_back("pre " + EnumName(self->type));
    co_await Frames(2);
  }
  void EnterFinish() override { log.push_back("finish " + EnumName(type)); }
  void Exit() override { log.push_back("exit " + EnumName(type)); }
  RcFsmStateEnum type;
  std::vector<std::string>& log;
};

TEST_F(RcLevelDataTest, StateMachineChangesOnceAndDropsAReplacedEntry) {
  std::vector<std::string> log;
  RcFsmMainCtr fsm;
  fsm.RigsterState(RcFsmStateEnum::TripleMatchLobby,
                   std::make_unique<FakeState>(RcFsmStateEnum::TripleMatchLobby, log));
  fsm.RigsterState(RcFsmStateEnum::TripleMatch, std::make_unique<FakeState>(RcFsmStateEnum::TripleMatch, log));
  // The type is already taken, so registering it again throws.
  EXPECT_THROW(fsm.RigsterState(RcFsmStateEnum::TripleMatch, nullptr), std::invalid_argument);
  int callbacks = 0;
  const auto count = [&] { ++callbacks; };

  // No state was registered for Login, so nothing becomes current and the callback does not run.
  fsm.ChangeState(RcFsmStateEnum::Login, nullptr, false, count);
  EXPECT_EQ(fsm.CurrentStateRc(), nullptr);
  fsm.ChangeState(RcFsmStateEnum::TripleMatchLobby, nullptr, false, count);
  ASSERT_TRUE(fsm.IsIn(RcFsmStateEnum::TripleMatchLobby));
  Step(4);
  // Asking for the state that is already current does nothing: no second entry in the log and no
  // second callback.
  fsm.ChangeState(RcFsmStateEnum::TripleMatchLobby, nullptr, false, count);
  Step(4);
  EXPECT_EQ(callbacks, 1);

  // A change while the level still enters exits it; only the last entry finishes.
  fsm.ChangeState(RcFsmStateEnum::TripleMatch, nullptr, false, count);
  fsm.ChangeState(RcFsmStateEnum::TripleMatchLobby, nullptr, false, count);
  Step(4);
  // One more callback, not two: the entry into TripleMatch was replaced before it finished, so its
  // callback is dropped. It still counts as the previous state.
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(fsm.PreviousStateRc()->TypeRc(), RcFsmStateEnum::TripleMatch);
  fsm.Release();
  EXPECT_EQ(fsm.CurrentStateRc(), nullptr);
  // A second release must add nothing to the log; the lobby's exit appears once, from the first.
  fsm.Release();
  EXPECT_EQ(log, (std::vector<std::string>{"pre TripleMatchLobby", "finish TripleMatchLobby", "exit TripleMatchLobby",
                                           "pre TripleMatch", "exit TripleMatch", "pre TripleMatchLobby",
                                           "finish TripleMatchLobby", "exit TripleMatchLobby"}));
}

class RcLobbyTest : public ContentTest {
 protected:
  RcLobbyTest() { LaunchSubSystem<StorageSubSystem>(); }
};

TEST_F(RcLobbyTest, LobbyEntersPastABrokenStoredResultAndTakesAFittingOne) {
  // With the stored level at 8, the result of level 7 is the one just played and is handed over. A
  // result for level 6 is too old and is not, and broken text must not stop the entry either.
  RcModel::StorageTMatch().SetMainLevel(8);
  StateRcLob lobby;
  for (const auto& [stored, handed] : std::vector<std::pair<std::string, bool>>{
           {"{broken", false}, {R"({"level": 7, "win": true})", true}, {R"({"level": 6})", false}}) {
    // Must be stored before the entry runs, as the entry reads it and puts what it accepts into
    // the parameter.
    Preferences::SetString(StateRcLob::kLevelResultKey, stored);
    auto param = std::make_shared<FsmParamRcLob>();
    RunToEnd(lobby.PreEnterAsync(param));
    EXPECT_EQ(param->LastRcLevelData != nullptr, handed) << stored;
    EXPECT_FALSE(RcModel::Instance().IsTMatchLeave);
    lobby.Exit();
  }
}

}  // namespace
}  // namespace velmora

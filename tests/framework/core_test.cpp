/*
 * Covers the framework's subsystems, managers, routines, state machine, settings and device
 * checks. Tests on the Core fixture let hooks and callbacks append to one global `trace`, then
 * compare the whole string, so a missing, extra or misplaced call shows up alike. Many subjects
 * are reached through a global Instance(), so what one test leaves there can reach the next.
 */
#include "engine/scene/scene.h"
#include "engine/timing/time.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/hierarchical_state_machine.h"
#include "framework/core/manager.h"
#include "framework/core/sub_system_manager.h"
#include "framework/core/sub_system_tm.h"
#include "framework/device/device_helper.h"
#include "framework/settings/configuration_controller.h"
#include "framework/settings/resource_configs.h"
#include "framework/utils/common_tweens.h"
#include "platform/device.h"
#include "services/device/quality_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

std::string trace;

class Core : public EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts with an empty trace.
  Core() { trace.clear(); }
};

// The letter makes every instantiation a type of its own, and so a separate global instance.
// Family picks the base, GlobalSystem or GlobalSystemTM.
template <char kName, template <class> class Family = GlobalSystem>
struct Traced : Family<Traced<kName, Family>>, IInitable, IStart {
  // Init must run before the instance can be found globally; otherwise this text spoils the
  // expected letters.
  void Init() override { trace += Traced::HasInstance() ? "published too early" : ""; }
  void Start() override { trace += kName; }
  void Release() override { trace += static_cast<char>(std::toupper(kName)); }
};

TEST_F(Core, SubSystemsStartByGroupAndAreReleasedInReverse) {
  SubSystemManager manager;
  EXPECT_FALSE(manager.AddSubSystem<Traced<'x'>>());
  EXPECT_FALSE(Traced<'x'>::HasInstance());

  manager.AddSubSystem<Traced<'a'>>("First");
  manager.AddSubSystem<Traced<'c'>>("Second");
  // With no group named, it joins the latest one, "Second", and starts after 'c'. Before any group
  // exists, as with 'x' above, adding fails.
  manager.AddSubSystem<Traced<'d'>>();
  manager.AddSubSystem<Traced<'t', GlobalSystemTM>>();
  manager.AddSubSystem<Traced<'b'>>("First");
  EXPECT_FALSE(manager.AddGroup("First"));
  manager.Start();
  manager.Release();

  // 'b' is added last but starts with its group, ahead of 'c'. The GlobalSystemTM system leaves no
  // letter: the manager neither starts nor releases it, and it is still there afterwards.
  EXPECT_EQ(trace, "abcdDCBA");
  EXPECT_TRUE((Traced<'t', GlobalSystemTM>::HasInstance()));
  EXPECT_TRUE(Traced<'a'>::Instance().Enable);
}

struct Boost : GlobalSystemTM<Boost> {
  // Each wait that ends normally adds a plus; a false result ends the loop. Enable is then read
  // from this very object, not from whichever Boost is the global instance by now.
  Routine Run() {
    while (co_await DelayCareDestory(100)) trace += "+";
    trace += Enable ? "?" : "released";
  }
};

TEST_F(Core, AWaitingTripleMatchSystemLearnsOfItsReleaseEvenOnceReplaced) {
  StartGlobalRoutine(LaunchSubSystem<Boost>()->Run());
  StepSeconds(0.15);
  // Must come before the second launch, after which Instance() is the new Boost. The first wait
  // ended at 0.1 seconds, and the second is still pending.
  Boost::Instance().Enable = false;
  LaunchSubSystem<Boost>();
  StepSeconds(0.3);
  EXPECT_EQ(trace, "+released");
}

struct Counted : Manager<Counted> {
  void Awake() override { trace += &Instance() == this ? "awake " : "twin "; }
  void InitImmediately() override { trace += "init "; }
};

TEST_F(Core, AManagerIsMadeOnceAndAgainAfterItsNodeIsDestroyed) {
  const Ref<Counted> first = &Counted::Instance();
  EXPECT_EQ(&Counted::Instance(), first.Get());
  EXPECT_TRUE(first->OwnNode().IsKeptAcrossScenes());
  EXPECT_TRUE(first->OwnNode().Name().ends_with("Counted (Singleton)"));

  DestroyNow(first->GetNode());
  const Ref<Counted> second = &Counted::Instance();
  // Gives a leftover of the first manager a frame in which to show itself as a twin or a second
  // init.
  Step();
  EXPECT_EQ(&Counted::Instance(), second.Get());
  EXPECT_EQ(trace, "awake init awake init ");
}

TEST_F(Core, RoutinesEndWithTheirHostsRelease) {
  // Not published: a released manager that stayed the published one would swallow every later test's routines.
  const auto host = std::make_shared<CoroutineManager>();
  host->Init();
  EXPECT_TRUE(host->StartCoroutine(CommonUtils::DelayWork(0.1f, [] { trace += "late"; })));
  host->Release();
  EXPECT_FALSE(host->StartCoroutine(CommonUtils::DelayWorkFrame(0, [] { trace += "after"; })));
  StepSeconds(0.2);
  EXPECT_EQ(trace, "");
}

struct Phase : CustomFSMState<Core> {
  using CustomFSMState::CustomFSMState;
  // R asks for A while it is being entered, which shows what becomes of a request made during an
  // entry.
  void OnEnter() override {
    trace += Name();
    if (Name() == "R") hsm.ChangeState("A");
  }
};

TEST_F(Core, AStateChangeWaitsForTheUpdateAndCanBeProtected) {
  HierarchicalStateMachine machine(true, "box");
  std::vector<std::shared_ptr<ICustomState>> states;
  for (const char* name : {"R", "A", "B"}) states.push_back(std::make_shared<Phase>(*this, machine, name));
  // Returns the names entered. The second update would carry out a request left over from the
  // first.
  const auto after = [&](std::initializer_list<std::pair<const char*, bool>> requests) {
    trace.clear();
    for (const auto& [name, replaceable] : requests) machine.ChangeState(name, replaceable);
    machine.Update();
    machine.Update();
    return trace;
  };

  machine.Init(states, "R");
  EXPECT_EQ(after({}), "A");
  EXPECT_EQ(after({{"A", true}, {"B", true}}), "B");
  // Passing false protects the pending request, so B is ignored; in the line above, the later
  // request won.
  EXPECT_EQ(after({{"A", false}, {"B", true}}), "A");
  // Only the first state's own request survives its entry.
  EXPECT_EQ(after({{"R", true}}), "R");
  EXPECT_EQ(after({{"Unknown", true}}), "");
  EXPECT_EQ(machine.CurrentStateName(), "R");
}

TEST(Settings, AnyVersionButReleaseChoosesTheBetaValues) {
  // A copy, so the version and servers set below do not reach the shared instance.
  ConfigurationController settings = ConfigurationController::Instance();
  EXPECT_TRUE(settings.IsRelease());
  EXPECT_FALSE(settings.APIServerSecret().empty());
  EXPECT_EQ(settings.SocialLoginPermissions(), (std::vector{1, 2, 4}));

  settings.version = VersionStatus::LOCAL;
  EXPECT_EQ(settings.APIServerSecret(), "plixen");
  settings.OverrideServers("http://api", "http://files/x/y");
  EXPECT_EQ(settings.APIServerURL(), "http://api");
  EXPECT_EQ(settings.ResServerURL(), "http://files/x/y/");
  EXPECT_EQ(settings.TrackingVersionURL(), "http://files/x/att.version");
}

TEST(Settings, ARoomBundleKnowsItsPathsAndDependencies) {
  HomeRoomConfigController& library = HomeRoomConfigController::Instance();
  library.ResVersionCode = 7;
  library.Res_Server_URL_Release = "https://Host/";
  library.FakeVersionInfos = {RoomResFakeInfo({"Rooms/R1"}, "Room")};
  // Both records share a target path; the one whose version equals ResVersionCode, 7, must supply
  // the checksum.
  library.RefreshMd5({{"old", {.targetPath = "7/rooms/r1/room.ab", .md5 = "no", .versionCode = 6}},
                      {"new", {.targetPath = "7/rooms/r1/room.ab", .md5 = "yes", .versionCode = 7}}},
                     false);

  // The lookup ignores case: the room was registered as Rooms/R1.
  const RoomResFakeInfo* room = library.GetRoomResInfoByABPath("rooms/r1/ROOM.ab");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetDownLoadUrl(), "https://Host/android/7/rooms/r1/room.ab");
  EXPECT_EQ(room->GetPlatformMd5(), "yes");
  EXPECT_EQ(room->DependenciesBundleNames, (std::vector<std::string>{"dummymaterial.ab", "rooms/r1/item.ab"}));
}

TEST(DeviceFacts, TheOSVersionIsTheApiLevelOrTheFirstNumbers) {
  using DeviceHelper::OSVersion;
  // The API level wins over the 10 that stands before it.
  EXPECT_EQ(DeviceHelper::ParseOSVersion("Android OS 10 / API-29 (QP1A)"), (OSVersion{29, 0}));
  EXPECT_EQ(DeviceHelper::ParseOSVersion("Linux 6.1.0-13"), (OSVersion{6, 1}));
  EXPECT_EQ(DeviceHelper::ParseOSVersion("none"), OSVersion{});
}

TEST_F(Core, OnlyAWeakPhoneDropsToThirtyFrames) {
  const struct {
    const char* system;
    // Weak hardware counts only on Android, and a memory size of 0 does not count as weak: the
    // third row keeps 60 frames, while 1024 megabytes gives 30.
    int megahertz, megabytes, frames;
  } cases[] = {{"Linux", 800, 512, 60}, {"Android", 2000, 1200, 60}, {"Android", 0, 0, 60}, {"Android", 0, 1024, 30}};
  for (const auto& [system, megahertz, megabytes, frames] : cases) {
    DeviceInfo& device = ScriptedDevice::Use().info;
    device.operatingSystem = system;
    device.processorMegahertz = megahertz;
    device.memoryMegabytes = megabytes;
    // The device must be set up first, since the frame rate is checked right after the spawn with
    // no step between.
    Spawn<QualityManager>();
    EXPECT_EQ(Time::TargetFrameRate(), frames) << system << " " << megabytes;
  }
}

}  // namespace
}  // namespace velmora

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>
#include <numeric>

#include "engine/core/files.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "framework/events/sdk_events.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "liveops/core/modules/level_ab_test_module.h"
#include "liveops/mushroom/mushroom_config.h"
#include "proto/remote_config.pb.h"
#include "support/live_test.h"

namespace velmora {
namespace {

using LevelABTest::LevelTestConfig;

class ConfigHubTest : public LiveTest {
 protected:
  static constexpr int kVersion = 57;
  static constexpr char kKey[] = "config_levelabtest";

  ConfigHubTest() {
    _heard = EventManager::Instance().Subscribe<ConfigHubUpdatedEvent>([this] { ++updates; });
  }
  // The events last the process, and the test does not.
  ~ConfigHubTest() override { EventManager::Instance().Unsubscribe(_heard); }

  static ConfigHubManager& Hub() { return ConfigHubManager::Instance(); }

  // A whole module, told apart by the key of its one test.
  static std::string Named(const std::string& name) {
    return R"({"mapping": [{"usergroup": 1, "testid": 9}], "leveltestconfig": [{"ID": 9, "abtestkey": ")" + name +
           "\"}]}";
  }

  void Answer(int group, const std::string& json, int version = kVersion) {
    const auto reply = std::make_shared<proto::SGetSegmentationConfig>();
    for (const char* key : {"config_unheard_of", kKey}) {
      (*reply->mutable_config_data())[key] = json;
      (*reply->mutable_group_id_data())[key] = group;
      (*reply->mutable_version_code())[key].set_android_version(version);
    }
    server.Expect("CGetSegmentationConfig", {.reply = reply});
  }

  void Restart() {
    Kill<ConfigHubManager>();
    module.Init();
    Hub().Init();
  }

  void RestartAndHear() {
    Restart();
    Step(10);
  }

  // A start whose module is pinned for an hour to the group the cache holds, while the server names a newer one; the
  // caller waits for the answers.
  void RestartPinnedWithANewerGroupServed() {
    Answer(102, Named("new group"));
    Answer(100, Named("pinned group"));
    Restart();
    module.GetConfig<LevelTestConfig>(CacheOperate::UseCache, kHour);
  }

  std::string Name() {
    const auto row = FirstRow(module.GetConfig<LevelTestConfig>());
    return !module.IsRemote() ? "fallback" : row ? row->AbtestKey : "none";
  }

  static constexpr int64_t kHour = 3'600'000;
  ConfigManagerBase& module = LevelABTestConfigManager::Instance();
  int updates = 0;
  std::shared_ptr<EventFunctor<ConfigHubUpdatedEvent>> _heard;
};

TEST_F(ConfigHubTest, AModuleTakesTheServersValuesKeepsThemOfflineAndSurvivesADamagedCache) {
  Answer(102, Named("served"));
  Restart();
  EXPECT_EQ(Name(), "fallback");
  const RowPtr<LevelTestConfig> held = LevelABTestManager::Instance().GetActivityConfig();
  Step(10);
  EXPECT_EQ(LevelABTestManager::Instance().GetActivityConfig()->AbtestKey, "served");
  EXPECT_EQ(held->AbtestA, "levelGroup");
  EXPECT_EQ(Hub().GetStatusInfo().at(kKey), "102");
  EXPECT_EQ(updates, 1);

  server.Expect("CGetSegmentationConfig", {.httpStatus = 503, .times = 100});
  SetOnline(false);
  RestartAndHear();
  EXPECT_EQ(Name(), "served");
  EXPECT_EQ(updates, 1);

  const std::string key = "ConfigHub_config_levelabtest", whole = Preferences::GetString(key);
  for (const std::string& damaged : {whole.substr(0, 64), std::string("%%%")}) {
    Preferences::SetString(key, damaged);
    RestartAndHear();
    EXPECT_EQ(Name(), "fallback");
    EXPECT_EQ(module.MetaData()->GroupId, 100);
  }
}

// At a start with no token to be had, the request is refused at once; the login a moment later asks again, and only
// then: one that finds the reply in hand asks nothing.
TEST_F(ConfigHubTest, ARequestRefusedBeforeTheLoginIsSentAgainOnceLoggedIn) {
  account.status = LoginStatus::LOGOUT;
  Answer(102, Named("served"));
  RestartAndHear();
  EXPECT_EQ(Name(), "fallback");
  EXPECT_EQ(updates, 0);

  account.status = LoginStatus::LOGIN;
  Hub().OnLoginSuccess();
  Step(10);
  EXPECT_EQ(Name(), "served");
  EXPECT_EQ(updates, 1);

  Hub().OnLoginSuccess();
  Step(10);
  EXPECT_EQ(server.Received<proto::CGetSegmentationConfig>().size(), 1u);
  EXPECT_EQ(updates, 1);
}

TEST_F(ConfigHubTest, RefusesDataThatAreOlderOrNotWhole) {
  const struct {
    int version;
    std::string json, outcome;
  } replies[] = {
      {kVersion - 1, Named("below the minimum"), "fallback"},
      {kVersion + 1, Named("first"), "first"},
      {kVersion, Named("older"), "first"},
      {kVersion + 1, Named("as new"), "as new"},
      {kVersion + 1, "", "as new"},
      {kVersion + 1, R"({"mapping": [], "leveltestconfig": [{"id": "a word"}]})", "as new"},
      {kVersion + 1, R"({"mapping": [], "leveltestconfig": []})", "none"},
      {kVersion + 1, R"({"mapping": []})", "fallback"},
      {kVersion + 1, "{", "fallback"},
  };
  for (const auto& [version, json, outcome] : replies) {
    Answer(102, json, version);
    RestartAndHear();
    EXPECT_EQ(Name(), outcome) << json;
  }
}

// The baskets' tables of before version 43 are refused in every build.
TEST_F(ConfigHubTest, TheBasketsRefuseServerTablesOlderThanTheirOwn) {
  ConfigManagerBase& baskets = MushroomConfigManager::Instance();
  for (const auto& [version, taken] : {std::pair{42, false}, std::pair{43, true}}) {
    const auto reply = std::make_shared<proto::SGetSegmentationConfig>();
    (*reply->mutable_config_data())[baskets.Guid()] = R"({"mapping": [], "activityconfig": [], "rewardsmushroom": []})";
    (*reply->mutable_group_id_data())[baskets.Guid()] = 102;
    (*reply->mutable_version_code())[baskets.Guid()].set_android_version(version);
    server.Expect("CGetSegmentationConfig", {.reply = reply});
    Kill<ConfigHubManager>();
    baskets.Init();
    Hub().Init();
    Step(10);
    EXPECT_EQ(baskets.IsRemote(), taken) << version;
  }
}

TEST_F(ConfigHubTest, APinHoldsItsGroupUntilItIsRenewedOrExpires) {
  RestartPinnedWithANewerGroupServed();
  Step(20);
  EXPECT_EQ(server.Received<proto::CGetSegmentationConfig>().at(1).config_group_id().at(kKey), 100u);
  EXPECT_EQ(Name(), "pinned group");
  EXPECT_TRUE(module.IsGroupIdChanged());
  EXPECT_EQ(updates, 2);

  EXPECT_EQ(module.GetConfig<LevelTestConfig>(CacheOperate::UpdateCache, kHour).at(0)->AbtestKey, "pinned group");
  EXPECT_EQ(Name(), "new group");
  EXPECT_EQ(
      module.GetCacheString(),
      "cache:[config_levelabtest - version<i(0)/a(57)> group<current(102)/remote(102)/cache(102)> left<3600000>]");
  Clock::Manual()->Advance(3601);
  EXPECT_EQ(module.GetCacheGroupId(), -1);

  // Neither the cache nor the fallback has the group any more.
  module.GetConfig<LevelTestConfig>(CacheOperate::UseCache);
  EXPECT_EQ(module.GetCacheGroupId(), 102);
  Hub().DebugCacheL1Clear(-1);
  Restart();
  EXPECT_EQ(module.GetCacheGroupId(), -1);
}

TEST_F(ConfigHubTest, AReplyThatRepeatsTheCacheLeavesTheModuleAsItIsUnlessItsPinRanOut) {
  // Each reply ends in an update, once all of its modules are applied.
  const auto hear = [&](int replies) { ASSERT_TRUE(StepUntil([&] { return updates == replies; })); };
  const auto askAgain = [&] {
    Hub().AutoSync = true;
    Hub().OnLoginSuccess();
  };
  Answer(102, Named("served"));
  Restart();
  hear(1);
  const RowPtr<LevelTestConfig> held = FirstRow(module.GetConfig<LevelTestConfig>());
  ASSERT_TRUE(held);

  Answer(102, Named("served"));
  askAgain();
  hear(2);
  EXPECT_EQ(FirstRow(module.GetConfig<LevelTestConfig>()), held);

  // Other rows under the same version still count.
  Answer(102, Named("changed"));
  askAgain();
  hear(3);
  EXPECT_EQ(Name(), "changed");

  // Past its pin, a module takes the group that the server names, even though the cache already held it.
  Hub().DebugCacheL1ClearAll();
  RestartPinnedWithANewerGroupServed();
  hear(5);
  ASSERT_EQ(Name(), "pinned group");
  Clock::Manual()->Advance(3601);
  Answer(102, Named("new group"));
  askAgain();
  hear(6);
  EXPECT_EQ(Name(), "new group");
}

// The way to a lobby parses the documents ahead, and the load that follows takes one only if it reads the same text.
TEST_F(ConfigHubTest, AnInitPreparedAheadLoadsWhatItWouldHaveLoadedUnprepared) {
  // The first row as well, since a module on its fallback names none.
  const auto loaded = [&] {
    const auto row = FirstRow(module.GetConfig<LevelTestConfig>());
    return Name() + " " + (row ? row->AbtestKey : "none");
  };
  const struct {
    const char* meanwhile;
    std::function<void()> change;
    std::string outcome;
  } cases[] = {
      {"nothing", [] {}, "pinned group pinned group"},
      {"the pin ran out", [] { Clock::Manual()->Advance(3601); }, "new group new group"},
      {"the cache was cleared", [] { Hub().DebugCacheL1ClearAll(); }, "fallback LevelAB1"},
  };
  for (const auto& [meanwhile, change, outcome] : cases) {
    SCOPED_TRACE(meanwhile);
    Hub().DebugCacheL1ClearAll();
    Hub().DebugCacheL2Clear(-1);
    RestartPinnedWithANewerGroupServed();
    Step(20);
    ASSERT_EQ(loaded(), "pinned group pinned group");

    Hub().PrepareInit();
    Step(5);
    change();
    Hub().Init();
    EXPECT_EQ(loaded(), outcome);
    // Init's own request is answered before the next case's.
    Step(20);
  }
}

// The way to a lobby has a few frames before its Init, and the documents parsed ahead are shared out over them by
// their size, also on a clock stepped by hand, which stands still within a frame.
TEST_F(ConfigHubTest, DocumentsParsedAheadAreSharedOutOverTheFramesBeforeTheInit) {
  // Under 0.1 s, the passage to a lobby.
  constexpr int kFramesBeforeInit = 5;
  const auto parsedInFrame = [] {
    int parsed = 0;
    for (const std::string& note : FrameNotes::Take()) {
      if (!note.starts_with("remote config parsed ahead")) continue;
      const size_t times = note.find(" x");
      parsed += times == std::string::npos ? 1 : std::stoi(note.substr(times + 2));
    }
    return parsed;
  };
  ConfigHubHelper::InitConfigHub();
  Hub().Init();
  ASSERT_TRUE(StepUntil([&] { return updates > 0; }));
  FrameNotes::Listen(true);
  Step();
  FrameNotes::Take();
  Hub().PrepareInit();
  std::vector<int> perFrame;
  for (int frame = 0; frame < kFramesBeforeInit; ++frame) {
    Step();
    perFrame.push_back(parsedInFrame());
  }
  Step(10);
  const int later = parsedInFrame();
  FrameNotes::Listen(false);

  const int modules = static_cast<int>(ConfigHubHelper::Modules().size());
  ASSERT_GT(modules, 10);
  EXPECT_EQ(std::accumulate(perFrame.begin(), perFrame.end(), 0), modules) << fmt::format("{}", perFrame);
  EXPECT_EQ(later, 0);
  EXPECT_GT(std::ranges::count_if(perFrame, [](int parsed) { return parsed > 0; }), 1) << fmt::format("{}", perFrame);
}

// A reply whose modules take long to store and load is spread over frames by the game's clock, which a run stepped by
// hand moves only between frames: such a run hears a large reply in as many frames as a small one, as it does on any
// machine, however busy.
TEST_F(ConfigHubTest, AReplyIsHeardInTheSameFrameHoweverLongItsModulesTake) {
  std::string rows;
  for (int id = 1; id <= 4000; ++id)
    rows += fmt::format(R"({}{{"ID": {}, "abtestkey": "row {}"}})", id > 1 ? "," : "", id, id);
  const std::string large = R"({"mapping": [{"usergroup": 1, "testid": 9}], "leveltestconfig": [)" + rows + "]}";
  const auto framesToHear = [&](const std::string& json) {
    Hub().DebugCacheL1ClearAll();
    Answer(102, json);
    Restart();
    const int before = updates;
    int frames = 0;
    while (updates == before && frames < 100) {
      Step();
      ++frames;
    }
    return frames;
  };
  const int small = framesToHear(Named("small"));
  ASSERT_LT(small, 100);
  EXPECT_EQ(framesToHear(large), small);
  EXPECT_EQ(module.GetConfig<LevelTestConfig>().size(), 4000u);
}

// A module whose fallback is not to be had.
struct ModuleWithoutFallback : ConfigModule<ModuleWithoutFallback> {
  ModuleWithoutFallback() : ConfigModule({"config_without_fallback", "Configs/UserGroup/not_here"}) {
    AddSheet<LevelABTest::Mapping>("Mapping");
    AddSheet<LevelTestConfig>("LevelTestConfig");
  }
};

// Server data that are not whole, with no fallback to read instead, leave the rows that the module holds.
TEST_F(ConfigHubTest, WithoutAFallbackAModuleKeepsItsRowsWhenTheServersAreNotWhole) {
  ModuleWithoutFallback alone;
  const MetaData served{kVersion, kVersion, 102};
  alone.InitConfig(served, Named("served"));
  ASSERT_TRUE(alone.IsRemote());
  for (const std::string& json : {std::string(), std::string(R"({"mapping": []})"), std::string("{")}) {
    SCOPED_TRACE(json);
    alone.InitConfig(served, json);
    EXPECT_FALSE(alone.IsRemote());
    const auto row = FirstRow(alone.GetConfig<LevelTestConfig>());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->AbtestKey, "served");
    EXPECT_EQ(alone.GetConfig<LevelABTest::Mapping>().size(), 1u);
  }
}

// One loaded on its first use, as the bundle store is, stays unloaded while it has neither, and is loaded by the
// server's whole data.
TEST_F(ConfigHubTest, AModuleLoadedOnDemandIsNotLoadedWithoutAFallback) {
  struct OnDemand : ConfigModule<OnDemand> {
    OnDemand()
        : ConfigModule({.guid = "config_on_demand", .fallback = "Configs/UserGroup/not_here", .loadsOnDemand = true}) {
      AddSheet<LevelABTest::Mapping>("Mapping");
      AddSheet<LevelTestConfig>("LevelTestConfig");
    }
  } alone;
  alone.InitConfig(std::nullopt, "");
  EXPECT_FALSE(alone.IsLoaded());
  alone.InitConfig(MetaData{kVersion, kVersion, 102}, Named("served"));
  EXPECT_TRUE(alone.IsLoaded());
}

TEST_F(ConfigHubTest, TheFallbackIsCutDownToThePinnedGroup) {
  Answer(102, Named("served"));
  RestartAndHear();
  module.GetConfig<LevelTestConfig>(CacheOperate::UseCache);
  Hub().DebugCacheL1ClearAll();
  Hub().LoadConfig(kKey);
  EXPECT_EQ(module.MetaData()->GroupId, 102);
  EXPECT_TRUE(module.GetConfig<LevelABTest::Mapping>().empty());
  EXPECT_FALSE(module.GetConfig<LevelTestConfig>().empty());
}

TEST_F(ConfigHubTest, EveryModuleShipsAWholeFallbackAndTakesWhatTheLocalServerSends) {
  std::vector<std::string> faults;
  const Log::Listener listener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && line.find("ex ") != line.npos) faults.emplace_back(line);
  });
  ConfigHubHelper::InitConfigHub();
  Hub().Init();
  ASSERT_TRUE(StepUntil([&] { return updates > 0; }));

  EXPECT_TRUE(module.IsRemote());
  const std::filesystem::path answers = Files::ProgramFolder().parent_path() / "answers/modules";
  for (ConfigManagerBase* each : ConfigHubHelper::Modules()) {
    SCOPED_TRACE(each->Guid());
    EXPECT_TRUE(each->CheckTable(each->LoadFromLocal()));
    EXPECT_TRUE(each->HasGroup(ConfigHubUtil::DefaultGroupId));
    EXPECT_EQ(each->IsRemote(), std::filesystem::exists(answers / (each->Guid() + ".json")));
  }
  EXPECT_EQ(faults, std::vector<std::string>());
}

}  // namespace
}  // namespace velmora

#include <benchmark/benchmark.h>

#include <string>

#include "app/guide/guide_sub_system.h"
#include "bench/started_game.h"
#include "bench/window_bench.h"
#include "engine/data/json.h"
#include "engine/scene/engine.h"
#include "framework/core/sub_system.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int kLongestLadder = 63;

// The battle pass in an open season, on a ladder of 62 levels and the final chest.
PassActivity& OpenLongPass() {
  LaunchSubSystem<GuideSubSystem>();
  PassActivity& pass = PassActivity::Of(kBattlePass);
  Json table = pass.ConfigModule().LoadFromLocal();
  Json ladder = Json::Parse("[]");
  for (int id = 1; id <= kLongestLadder; ++id) {
    ladder.Append(Json::Parse(fmt::format(R"({{"Id": {0}, "NormalRewardId": [101], "NormalRewardNum": [{1}],
        "FreeChestIconId": {2}, "GoldRewardID": [201], "GoldRewardNum": [2], "UnlockLevelNum": {3},
        "PayChestIconId": {2}}})",
                                          id, 10 * id, id % 5 == 0 ? 2 : 0, 2 * id)));
  }
  table.Set("rewardlist", ladder);
  pass.ConfigModule().InitConfig(MetaData{38, 38, 100}, table.Dump());
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);

  ListForDays(std::string(kBattlePass.activityType), 13, 2);
  Engine::Instance().Step();
  // The pass registers its windows once a run; each benchmark starts the interface afresh.
  UIManager::Instance().AddWindowMeta(kBattlePass.layouts.main);
  pass.StorageBattlePass().SetPassCount(kLongestLadder);
  pass.StorageBattlePass().SetLastOpenPassCount(kLongestLadder);
  return pass;
}

const BenchWindow kPassWindow{std::string(kBattlePass.layouts.main),
                              [] { UIManager::Instance().OpenWindow(kBattlePass.layouts.main); }};

// From the call to the end of the first frame of a 63-row pass, its bundle loaded. The budget is 4 ms.
void OpenPassWindow(benchmark::State& state) {
  const StartedGame game("pass");
  const PassActivity& pass = OpenLongPass();
  if (pass.Model().Ladder().size() != kLongestLadder) state.SkipWithError("the ladder is not the long one");
  kPassWindow.TimeOpening(state);
}
BENCHMARK(OpenPassWindow)->Unit(benchmark::kMillisecond);

// A frame of the same window while its list is flung from end to end, cells coming and going. The budget is 1 ms of
// the processor's time.
void PassListFrame(benchmark::State& state) {
  const StartedGame game("pass");
  OpenLongPass();
  kPassWindow.TimeFlungFrames(state, "Root/Scroll View");
}
BENCHMARK(PassListFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

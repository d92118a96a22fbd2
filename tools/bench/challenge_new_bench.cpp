#include <benchmark/benchmark.h>

#include "bench/started_game.h"
#include "bench/window_bench.h"
#include "framework/core/sub_system.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "network/api_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Calendar = ActivityDailyChallengeNewManager;

// From the call to the end of the first frame of the calendar on the 20th of a month with twelve days won, its 42
// cells made anew. The budget is 4 ms.
void OpenChallengeNewCalendar(benchmark::State& state) {
  const StartedGame game("challengenew");
  const auto levels = LaunchSubSystem<LevelGroupSystem>();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  APIManager::Instance().SaveServerTime(DateTime(2027, 3, 20, 10).ToUnixMilliseconds());
  // The library runs this function more than once in a process, on the same profile: the days and boxes are set, not
  // added to those of the run before.
  auto& record = Calendar::DailyChallengeNewStorange();
  record.FinishChallengeDate().Clear();
  record.ReceivedBoxNums().Clear();
  for (int day = 1; day <= 12; ++day) record.FinishChallengeDate().Add(20270300 + day);
  for (const int box : {1, 2}) record.ReceivedBoxNums().Add(202703 * 100 + box);
  DailyChallengeNewConfigManager::Instance().InitConfig(std::nullopt, {});
  Calendar::Instance().Reload();
  if (!Calendar::Instance().IsEnable()) state.SkipWithError("the calendar is off");
  BenchWindow window{Calendar::MainUI, [] { UIManager::Instance().OpenWindow(Calendar::MainUI, false, {}); }};
  window.TimeOpening(state);
}
BENCHMARK(OpenChallengeNewCalendar)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

#include <benchmark/benchmark.h>

#include <string>

#include "app/guide/guide_sub_system.h"
#include "bench/started_game.h"
#include "bench/trophy_refresh.h"
#include "bench/window_bench.h"
#include "engine/scene/engine.h"
#include "framework/core/sub_system.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/pass_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// A screw contest of the shipped sheets, joined, its robots stepping each minute.
SMActivityTrophyRankManager& JoinedScrewTrophy() {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(20);
  SMTrophyRankConfigManager::Instance().InitConfig(MetaData{51, 51, 100}, R"({
    "mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
    "activityconfig": [{"Id": 1, "OpenType": [1], "OpenTypeParam": [6], "RewardGroupId": [1], "NpcGroupId": 1,
                        "RankTime": [50, 80, 100], "RankPreTime": 0}],
    "robottrophy": [{"NpcGroupId": 1, "NpcRank": 50, "NpcTrophyRange": [1, 2, 3], "NpcTrophyWeight": [60, 30, 10],
                     "RankTime1": 60, "RankTime2": 60, "RankTime3": 60}],
    "playername": [{"Id": 1, "NameRobot": "Rivet"}], "rewardstrophy": []})");
  auto& contest = SMActivityTrophyRankManager::Instance();
  ListForDays(contest.Guid(), 10, 1);
  contest.UpdateActivityState();
  contest.JoinActivity();
  contest.RefreshRank();
  return contest;
}

// The screw board of a player back after a day, every robot stepping each minute: 49 robots of 1,440 draws, about
// 70,000 in all. The budget is 5 ms.
void ScrewTrophyRefreshAfterADay(benchmark::State& state) {
  const StartedGame game("smtrophy");
  auto& contest = JoinedScrewTrophy();
  TimeTrophyRefresh(state, contest, kDay);
}
BENCHMARK(ScrewTrophyRefreshAfterADay)->Iterations(50)->Unit(benchmark::kMillisecond);

// From the call to the end of the first frame of the screw board. The budget is 4 ms.
void OpenScrewTrophyBoard(benchmark::State& state) {
  const StartedGame game("smtrophy");
  auto& contest = JoinedScrewTrophy();
  UIManager::Instance().AddWindowMeta(contest.WindowPath("TrophyMain"));
  const BenchWindow board{contest.WindowPath("TrophyMain"),
                          [&contest] { UIManager::Instance().OpenWindow(contest.WindowPath("TrophyMain")); }};
  board.TimeOpening(state);
}
BENCHMARK(OpenScrewTrophyBoard)->Unit(benchmark::kMillisecond);

// From the call to the end of the first frame of the screw pass on its shipped 31 rows. The budget is 4 ms.
void OpenScrewPassWindow(benchmark::State& state) {
  const StartedGame game("smpass");
  LaunchSubSystem<GuideSubSystem>();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(20);
  PassActivity& pass = ScrewPass();
  pass.ConfigModule().InitConfig(std::nullopt, {});
  ListForDays(std::string(kScrewPass.activityType), 13, 2);
  Engine::Instance().Step();
  UIManager::Instance().AddWindowMeta(kScrewPass.layouts.main);
  pass.StorageBattlePass().SetPassCount(40);
  pass.StorageBattlePass().SetLastOpenPassCount(40);
  if (!pass.IsEnable()) state.SkipWithError("the screw pass is not open");
  const BenchWindow window{std::string(kScrewPass.layouts.main),
                           [] { UIManager::Instance().OpenWindow(kScrewPass.layouts.main); }};
  window.TimeOpening(state);
}
BENCHMARK(OpenScrewPassWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

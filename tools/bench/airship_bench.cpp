#include <benchmark/benchmark.h>

#include "liveops/airshiprace/airship_race_model.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

constexpr int64_t kDay = 86'400'000;
constexpr int64_t kStart = 1'700'000'000'000;

// A player back after 30 days in a race whose robots never reach the finish, so that every one of the 8,640 periods
// of 300 s is swept twice. The aim is 5 ms at most.
void AirshipCatchUpAfterAMonth(benchmark::State& state) {
  AirshipRaceSettings settings;
  settings.playChance = 3;
  settings.rewardGroupIds = {1};
  for (int rank = 1; rank <= 4; ++rank) settings.robots.push_back({rank, {0, 1}, {9, 1}, {0}, {1}, {0}, {1}});
  settings.names = {"Ann", "Bea", "Cid", "Dov"};
  StorageAirshipRaceActivity record;
  const auto held = [&record]() -> StorageAirshipRaceActivity& { return record; };
  AirshipRaceModel joined(held, settings, [] { return 1; });
  joined.InitRoleInfos();
  joined.InitBotTimer();
  joined.RoundReady(kStart);
  joined.SetRoundState(AirshipRoundState::Start, kStart);
  const uint64_t quit = record.QuitGameTime();
  for ([[maybe_unused]] auto iteration : state) {
    state.PauseTiming();
    record.SetQuitGameTime(quit);
    record.SetRoundstate(static_cast<int>(AirshipRoundState::Start));
    AirshipRaceModel back(held, settings, [] { return 2; });
    state.ResumeTiming();
    back.Build(kStart + 30 * kDay, kStart, kStart + 40 * kDay, false);
  }
  if (record.QuitGameTime() <= quit) state.SkipWithError("no catch-up");
}
BENCHMARK(AirshipCatchUpAfterAMonth)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

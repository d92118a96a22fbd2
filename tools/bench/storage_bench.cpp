#include <benchmark/benchmark.h>

#include "bench/profile_folder.h"
#include "engine/data/preferences.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// A room of thirty pieces for every forty levels, until the profile has that many bytes.
void PlayUntilProfileHas(size_t bytes) {
  constexpr int kNodesInRoom = 30;
  constexpr int kLevelsForRoom = 40;
  auto& home = *StorageManager::GetStorage<StorageHome>();
  auto& game = *StorageManager::GetStorage<StorageM3Game>();
  for (int room = 1; StorageManager::Instance().ToJson().size() < bytes; ++room) {
    for (int node = 0; node < kNodesInRoom; ++node) {
      home.RoomData().GetOrAdd(room)->RoomNodes().GetOrAdd(room * 100 + node)->SetSelectId("style_1");
    }
    for (int level = room * kLevelsForRoom; level < (room + 1) * kLevelsForRoom; ++level) {
      game.PlayedLevelIDs().Add(level);
      game.LevelPassPlayCounts().Add(2);
      game.LevelEnterCount().Set(level, 2);
      game.FailCountData().Set(level, 1);
    }
  }
}

// A player of that many profile bytes, in a data folder that lasts as long as this object.
struct SeasonedPlayer {
  explicit SeasonedPlayer(size_t bytes) { PlayUntilProfileHas(bytes); }

  ProfileFolder folder{"save", ProfileFolder::ClockKind::Real};
};

// What saving a profile of 200 kB costs the main thread. The aim is 3 ms at most.
void SaveProfile(benchmark::State& state) {
  const SeasonedPlayer player(200'000);
  auto& home = *StorageManager::GetStorage<StorageHome>();
  for ([[maybe_unused]] auto iteration : state) {
    home.SetKey(home.Key() + 1);
    StorageManager::Instance().SaveToLocal();
    state.PauseTiming();
    if (!Preferences::Save()) state.SkipWithError("the save did not reach the disk");
    state.ResumeTiming();
  }
}
BENCHMARK(SaveProfile)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same profile saved and waited for on the main thread, as a purchase is, until it is on the disk.
void SaveProfileAndWait(benchmark::State& state) {
  const SeasonedPlayer player(200'000);
  auto& home = *StorageManager::GetStorage<StorageHome>();
  for ([[maybe_unused]] auto iteration : state) {
    home.SetKey(home.Key() + 1);
    StorageManager::Instance().SaveToLocal();
    if (!Preferences::Save()) state.SkipWithError("the save did not reach the disk");
  }
}
BENCHMARK(SaveProfileAndWait)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

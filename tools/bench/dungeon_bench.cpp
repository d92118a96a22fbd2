#include <benchmark/benchmark.h>

#include <string>

#include "bench/started_game.h"
#include "bench/window_bench.h"
#include "engine/data/json.h"
#include "engine/scene/engine.h"
#include "liveops/dungeon/dungeon_windows.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int kPoints = 100;

// The flower dungeon, open, on a map of 100 points with a box after every fourth level and one at the end, walked
// halfway and shown before.
ActivityDungeonManager& OpenLongMap() {
  ActivityDungeonManager& dungeon = ActivityDungeonManager::Flower();
  ConfigManagerBase& module = FlowerDungeonConfigManager::Instance();
  Json table = module.LoadFromLocal();
  Json points = Json::Parse("[]");
  for (int num = 1; num <= kPoints; ++num) {
    const bool box = num % 5 == 0 || num == kPoints;
    points.Append(Json::Parse(fmt::format(R"({{"LevelId": {0}, "LevelGroupId": 1, "LevelTip": {1},
        "DungeonLevelId": 80101, "RewardsPos": {2}, "SettlementRewards": 20, "BoxId": {3}, "BoxRewardsId": {3}}})",
                                          1000 + num, num, box ? 1 : 0, box ? 1 + num / 5 % 4 : 0)));
  }
  table.Set("levelgroup", points);
  module.InitConfig(MetaData{42, 42, 100}, table.Dump());
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);

  dungeon.IsInited = false;
  ListForDays(dungeon.Guid(), 10, 1, R"({"activitypublicconfig": [{"Id": 1}]})");
  dungeon.UpdateActivityState();
  Engine::Instance().Step();
  dungeon.StorageDungeon().SetIsPlayPreviewAni(true);
  dungeon.SetCurNum(kPoints / 2);
  dungeon.SetLastNum(kPoints / 2);
  return dungeon;
}

BenchWindow MapWindow() {
  const std::string path = ActivityDungeonManager::Flower().Layout("UIFlowerDungeonMap");
  return {path, [path] { ActivityDungeonManager::Flower().Windows().OpenWindow(path, false, {}); }};
}

// From the call to the end of the first frame of a map of 100 points, its bundle loaded. The budget is 4 ms.
void OpenDungeonMap(benchmark::State& state) {
  const StartedGame game("dungeon");
  const ActivityDungeonManager& dungeon = OpenLongMap();
  if (dungeon.GetAllNum() != kPoints) state.SkipWithError("the map is not the long one");
  MapWindow().TimeOpening(state);
}
BENCHMARK(OpenDungeonMap)->Unit(benchmark::kMillisecond);

// A frame of the same map while it is flung from end to end, rows coming and going. The budget is 1 ms of the
// processor's time.
void DungeonMapFrame(benchmark::State& state) {
  const StartedGame game("dungeon");
  OpenLongMap();
  MapWindow().TimeFlungFrames(state, "Root/Rank/e_Scroll View");
}
BENCHMARK(DungeonMapFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

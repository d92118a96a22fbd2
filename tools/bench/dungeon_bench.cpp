#include <benchmark/benchmark.h>

#include <string>

#include "bench/started_game.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/data/json.h"
#include "engine/scene/engine.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_windows.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int kPoints = 100;

// The flower dungeon, open, on a map of 100 points with a box after every fourth level and one at the end, walked
// halfway and shown before.
ActivityDungeonManager& OpenLongMap() {
  constexpr int64_t kDay = 24 * 3'600'000;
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

  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id("bench_1");
  entry.set_activity_type(dungeon.Guid());
  entry.set_start_time(now - kDay);
  entry.set_end_time(now + 10 * kDay);
  entry.set_reward_end_time(now + 11 * kDay);
  entry.set_config(R"({"activitypublicconfig": [{"Id": 1}]})");
  dungeon.IsInited = false;
  ActivityManager::Instance().ParseActivityServerData(list);
  dungeon.UpdateActivityState();
  Engine::Instance().Step();
  dungeon.StorageDungeon().SetIsPlayPreviewAni(true);
  dungeon.SetCurNum(kPoints / 2);
  dungeon.SetLastNum(kPoints / 2);
  return dungeon;
}

std::string MapPath() { return ActivityDungeonManager::Flower().Layout("UIFlowerDungeonMap"); }

void Open() {
  ActivityDungeonManager::Flower().Windows().OpenWindow(MapPath(), false, {});
  Engine::Instance().Step();
}

void Close() {
  UIManager::Instance().CloseWindow(MapPath());
  Engine::Instance().Step();
  Engine::Instance().Step();
}

// From the call to the end of the first frame of a map of 100 points, its bundle loaded. The budget is 4 ms.
void OpenDungeonMap(benchmark::State& state) {
  const StartedGame game("dungeon");
  const ActivityDungeonManager& dungeon = OpenLongMap();
  if (dungeon.GetAllNum() != kPoints) state.SkipWithError("the map is not the long one");
  Open();
  Close();
  for (auto _ : state) {
    Open();
    state.PauseTiming();
    if (!UIManager::Instance().GetOpenedWindowByPath(MapPath())) state.SkipWithError("no window");
    Close();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenDungeonMap)->Unit(benchmark::kMillisecond);

// A frame of the same map while it is flung from end to end, rows coming and going. The budget is 1 ms of the
// processor's time.
void DungeonMapFrame(benchmark::State& state) {
  constexpr float kStep = 0.02f;
  const StartedGame game("dungeon");
  OpenLongMap();
  Open();
  const Ref<ScrollView> list =
      UIManager::Instance().GetOpenedWindowByPath(MapPath())->Child<ScrollView>("Root/Rank/e_Scroll View");
  float position = 1, direction = -kStep;
  for (int frame = 0; frame < 90; ++frame) Engine::Instance().Step();
  for (auto _ : state) {
    position += direction;
    if (position <= 0 || position >= 1) direction = -direction;
    list->SetVerticalNormalizedPosition(position);
    Engine::Instance().Step();
  }
}
BENCHMARK(DungeonMapFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

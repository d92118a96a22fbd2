#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "app/guide/guide_sub_system.h"
#include "bench/started_game.h"
#include "engine/data/json.h"
#include "engine/scene/engine.h"
#include "framework/core/sub_system.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_main_window.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// The balloon ladder open on a ladder of `layers`, a box every fifth layer, the player halfway up and the map seen.
StreakLadderActivity& OpenLadder(int layers) {
  constexpr int64_t kDay = 24 * 3'600'000;
  LaunchSubSystem<GuideSubSystem>();
  // The map's opening reports the player's level.
  LaunchSubSystem<LevelGroupSystem>();
  // Each box has one of the atlas's five pictures, as the shipped ladders' boxes do.
  std::string chests, art;
  for (int layer = 5; layer <= layers; layer += 5) {
    chests += (chests.empty() ? "" : ",") + std::to_string(layer);
    art += (art.empty() ? "" : ",") + std::to_string((layer / 5 - 1) % 5 + 1);
  }
  const std::string sheets = fmt::format(
      R"({{"mapping": [{{"Id": 1, "UserGroup": 100, "ActivityId": 1}}],
          "activityconfig": [{{"Id": 1, "OpenType": [1], "OpenTypeParam": [2], "OpenTypePreview": [5],
                               "LaayerData": {0}, "ChestId": [{1}], "ChestArtId": [{2}], "RewardsId": [1]}}],
          "rewardsballon": [{{"Id": 1, "RewardGroupId": 1, "RewardIds": [101], "Nums": [100]}}]}})",
      layers, chests, art);
  StreakBallonConfigManager::Instance().InitConfig(MetaData{41, 41, 100}, sheets);
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);

  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id(fmt::format("bench_{}", layers));
  entry.set_activity_type(std::string(kBalloonLadder.activityType));
  entry.set_start_time(now - kDay);
  entry.set_end_time(now + 3 * kDay);
  entry.set_reward_end_time(now + 4 * kDay);
  ActivityManager::Instance().ParseActivityServerData(list);
  Engine::Instance().Step();
  StreakLadderActivity& ladder = StreakLadderActivity::Of(kBalloonLadder);
  UIManager::Instance().AddWindowMeta(kBalloonLadder.layouts.main);
  ladder.Rules().SetCurLayerNum(layers / 2);
  ladder.Rules().SetLastLayerNum(layers / 2);
  ladder.Storage().SetIsPlayPreviewAni(true);
  return ladder;
}

void Open() {
  UIManager::Instance().OpenWindow(kBalloonLadder.layouts.main);
  Engine::Instance().Step();
}

void Close() {
  UIManager::Instance().CloseWindow(kBalloonLadder.layouts.main);
  Engine::Instance().Step();
  Engine::Instance().Step();
}

// From the call to the end of the first frame of the ladder's map, its bundle loaded. The budget is 4 ms. The
// counter `rows` is how many rows the map made: a ladder of any height should make as few as a short one.
void OpenLadderWindow(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  const StartedGame game("streak");
  StreakLadderActivity& ladder = OpenLadder(layers);
  if (!ladder.Rules().Current() || ladder.Rules().Current()->LaayerData != layers)
    state.SkipWithError("the ladder is not the one asked for");
  Open();
  Close();
  int rows = 0;
  for (auto _ : state) {
    Open();
    state.PauseTiming();
    const auto window = UIManager::Instance().GetOpenedWindowByPath(kBalloonLadder.layouts.main);
    if (!window) state.SkipWithError("no window");
    rows = window ? static_cast<int>(window.As<StreakLadderMain>()->Table()->GetVisibleCells().size()) : 0;
    Close();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(OpenLadderWindow)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

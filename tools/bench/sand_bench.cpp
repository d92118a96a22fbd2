#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

#include "bench/sand_dig_frames.h"
#include "bench/started_game.h"
#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "engine/scene/engine.h"
#include "framework/core/sub_system.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/sandytreasure/sand_views.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr std::string_view kMain = "UI/Activities/SandyTreasure/Prefabs/SandyTreasureMain";

// The shipped treasure, open and joined, on `layer` with every item of it found but the last cell of the last.
SandTreasureActivity& OpenOnLayer(int layer) {
  constexpr int64_t kDay = 24 * 3'600'000;
  LaunchSubSystem<LevelGroupSystem>();
  // The shipped fallback's rows.
  SandyTreasureConfigManager::Instance().InitConfig(std::nullopt, "");
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id("bench_sand");
  entry.set_activity_type(std::string(kTileSandTreasure.activityType));
  entry.set_start_time(now - kDay);
  entry.set_end_time(now + 3 * kDay);
  entry.set_reward_end_time(now + 4 * kDay);
  ActivityManager::Instance().ParseActivityServerData(list);
  Engine::Instance().Step();
  SandTreasureActivity& treasure = SandTreasureActivity::Of(kTileSandTreasure);
  UIManager::Instance().AddWindowMeta(kMain);
  treasure.UpdateActivityState();
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  record.SetIsOpenActivityJoinUI(true);
  record.SetGuideIsComplete(true);
  return treasure;
}

// Puts the record back on `layer` with all but one cell of its items dug, and shovels in hand for every visit that a
// run may time (a run of more visits than shovels would otherwise end in the refused dig); answers that cell.
int AlmostDug(SandTreasureActivity& treasure, int layer) {
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  record.SetShovelNum(999);
  record.SetCurProgerss(layer);
  treasure.Rules().ClearCurProgressInfo();
  treasure.Rules().InitModel();
  const auto items = treasure.Rules().GetItemDatasByProgress(layer);
  int last = -1;
  for (const SandItem& item : *items) {
    for (const int cell : std::vector(item.sandIds)) {
      if (last >= 0) {
        treasure.Rules().FinishSand(last);
        treasure.Rules().CheckSandIndex(last);
      }
      last = cell;
    }
  }
  return last;
}

Ref<UIWindow> Open() {
  const Ref<UIWindow> window = UIManager::Instance().OpenWindow(kMain);
  Engine::Instance().Step();
  return window;
}

void Close() {
  UIManager::Instance().CloseWindow(kMain);
  Engine::Instance().Step();
  Engine::Instance().Step();
}

// From the call to the end of the first frame of the treasure on its last, 8 × 8 layer. The budget is 4 ms. The
// counter `made` is how many pooled parts the timed visits made: each visit after the first borrows them all.
void OpenSandTreasureWindow(benchmark::State& state) {
  const StartedGame game("sandytreasure");
  SandTreasureActivity& treasure = OpenOnLayer(4);
  AlmostDug(treasure, 4);
  if (treasure.StorageSandyTreasure().CurProgerss() != 4) state.SkipWithError("not on the last layer");
  if (!Open()) state.SkipWithError("no window");
  Close();
  const int made = SandTreasureActivity::PartsMade();
  for (auto _ : state) {
    Open();
    state.PauseTiming();
    Close();
    state.ResumeTiming();
  }
  state.counters["made"] = SandTreasureActivity::PartsMade() - made;
}
BENCHMARK(OpenSandTreasureWindow)->Unit(benchmark::kMillisecond);

// Digs layer 3's last cell in a window opened for it and plays on until the next board has slid in. The slowest
// frame in CPU time, or nothing when the layer did not pass.
std::optional<double> Slide(SandTreasureActivity& treasure) {
  constexpr int kMostFrames = 400;
  const int cell = AlmostDug(treasure, 3);
  const Ref<UIWindow> window = Open();
  const auto board = window ? window->Find("Root/e_Play/e_SandyPar/p_SandyTreasure1") : nullptr;
  const auto dig = board ? board->Require<P_SandyTreasureBase>()->Cell(cell) : nullptr;
  if (!dig) return std::nullopt;
  const Ref<Node> mask = window->Find("Root/e_Mask");
  const double start = ThreadCpuSeconds();
  dig->OnClick_Btn();
  double slowest = ThreadCpuSeconds() - start;
  for (int frame = 0; frame < kMostFrames; ++frame) {
    const double before = ThreadCpuSeconds();
    Engine::Instance().Step();
    slowest = std::max(slowest, ThreadCpuSeconds() - before);
    if (treasure.StorageSandyTreasure().CurProgerss() == 4 && !mask->ActiveSelf()) break;
  }
  const bool passed = treasure.StorageSandyTreasure().CurProgerss() == 4 && !mask->ActiveSelf();
  Close();
  return passed ? std::optional(slowest) : std::nullopt;
}

// The slowest frame from the dig that finds layer 3's last item until the 8 × 8 board has slid in, on a second
// visit. The budget is 4 ms a frame; `made` counts the pooled parts that the timed visits made, and `worst_ms` is the
// slowest frame of all the timed visits.
void SlideToTheLastLayer(benchmark::State& state) {
  const StartedGame game("sandytreasure");
  SandTreasureActivity& treasure = OpenOnLayer(3);
  if (!Slide(treasure)) state.SkipWithError("the layer did not pass");
  const int made = SandTreasureActivity::PartsMade();
  double worst = 0;
  for (auto _ : state) {
    const std::optional<double> slowest = Slide(treasure);
    if (!slowest) {
      state.SkipWithError("the layer did not pass");
      break;
    }
    state.SetIterationTime(*slowest);
    worst = std::max(worst, *slowest);
  }
  state.counters["made"] = SandTreasureActivity::PartsMade() - made;
  state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(SlideToTheLastLayer)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame of the 8 × 8 board at the home while the player digs, nothing of the layer dug before. The budget is 1 ms
// and 30 draw calls.
void SandTreasureDigFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.EnterLobby();
    SandTreasureActivity& treasure = OpenOnLayer(4);
    StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
    record.SetShovelNum(9999);
    record.SetCurProgerss(4);
    treasure.Rules().ClearCurProgressInfo();
    treasure.Rules().InitModel();
    const Ref<UIWindow> window = UIManager::Instance().OpenWindow(kMain);
    game.Wait(1.5);
    const auto board = window ? window->Find("Root/e_Play/e_SandyPar/p_SandyTreasure1") : nullptr;
    if (!board || record.CurProgerss() != 4) {
      state.SkipWithError("no board on the last layer");
    } else {
      DigFrames(state, treasure, *board->Require<P_SandyTreasureBase>());
    }
  }
  Engine::Instance().Reset();
}
BENCHMARK(SandTreasureDigFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

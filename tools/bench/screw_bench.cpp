/*
 * Benches the screw mode in three ways: building its largest level, stepping that level, and
 * playing solved levels through. Each starts a game through a `Driver` between two engine resets.
 * The first two find their level by counting screws and enter it through the mode itself; the
 * third replays the solver's solutions and takes its percentiles from frame times gathered in
 * hooks.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/modes.h"
#include "app/ports.h"
#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "levels/screw_check.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using ScrewScripts::ScrewMatchGameManager;

// The level row whose file holds the most screws.
int LargestLevel() {
  // Without configs or rows the answer stays 1. The comparison is strict, so of several levels
  // with equally many screws the first row wins, and a level that fails to load counts as zero.
  ScrewScripts::ConfigMgr* configs = ScrewScripts::GameGlobal::ConfigMgr();
  const auto rows = configs ? configs->GetTables<ScrewScripts::TableLevelConfig>() : std::nullopt;
  int best = 1;
  size_t most = 0;
  for (const auto& row : rows ? *rows : Rows<ScrewScripts::TableLevelConfig>{}) {
    const auto level = ScrewScripts::LoadLevelData(row->LevelID_IOS);
    size_t screws = 0;
    for (const auto& layer : level ? level->layerDatas : std::vector<ScrewScripts::LayerData>{})
      for (const auto& panel : layer.panelDatas) screws += panel.screwDatas.size();
    if (screws > most) {
      most = screws;
      best = row->id;
    }
  }
  return best;
}

// The record holds one less than the level to play: for row 12 it is set to 11 before the mode is
// entered.
void Enter(int level) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level - 1);
  ScrewMatchGameManager::Instance()->ClearLocalPlayTimes();
  ModeOf(GameMode::Screw).Enter();
}

// Reading and building the largest level: its holes, boxes, layered panels on the flat physics and obstacles.
void ScrewLargestLevelBuild(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    // The inner block destroys the driver before the engine is reset below.
    Driver game{{.server = false}};
    game.StartInterface();
    const int level = LargestLevel();
    for ([[maybe_unused]] auto iteration : state) {
      Enter(level);
      // Leaving the level and the step after it are untimed, so only `Enter` is measured and each
      // iteration enters anew.
      state.PauseTiming();
      ScrewMatchGameManager::Instance()->ExitGame(EGameBackToHomeType::None, false);
      game.Step();
      state.ResumeTiming();
    }
    state.counters["level"] = level;
  }
  Engine::Instance().Reset();
}
BENCHMARK(ScrewLargestLevelBuild)->Unit(benchmark::kMillisecond);

// A frame of the largest level with every panel simulated: the frame's hooks and physics and gathering what the cameras
// draw, on the main thread.
void ScrewLargestLevelFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    Enter(LargestLevel());
    game.Wait(1);
    DrawList flat;
    for ([[maybe_unused]] auto iteration : state) {
      Engine::Instance().Step();
      for (Camera* each : Camera::All()) Rendering::Collect(each, flat);
    }
    // Taken while the level is still in play, as the draw calls are read from the last frame
    // drawn.
    Rendering::Screenshot();
    state.counters["draw_calls"] = Rendering::LastFrameStats().drawCalls;
    ScrewMatchGameManager::Instance()->ExitGame(EGameBackToHomeType::None, false);
  }
  Engine::Instance().Reset();
}
BENCHMARK(ScrewLargestLevelFrame)->Unit(benchmark::kMicrosecond);

// 3,000 frames of packed levels played by the solver's taps, from the level's start to its win.
void ScrewLevelFrames(benchmark::State& state) {
  constexpr size_t kFrames = 3000;
  Engine::Instance().Reset();
  for ([[maybe_unused]] auto iteration : state) {
    Driver game{{.server = false}};
    game.StartInterface();
    std::vector<double> seconds;
    double start = 0;
    // The two hooks share `start`: one sets it as a frame begins, the other stores the difference
    // as it ends.
    game.BeforeEachFrame([&] { start = ThreadCpuSeconds(); });
    game.AfterEachFrame([&] { seconds.push_back(ThreadCpuSeconds() - start); });
    int won = 0;
    // The frame count is checked only between levels, so the last level is played to its end and
    // the total may pass 3,000. Levels without a solution are skipped.
    for (int level = 2; level <= 100 && seconds.size() < kFrames; ++level) {
      const auto survey = levels::screw::SurveyFile(level, ScrewScripts::LoadLevelData(level), 0);
      if (!survey.solution) continue;
      won += ReplayScrewLevel(game, level, *survey.solution).won;
    }
    // The hooks refer to `start` and `seconds`, which are destroyed before `game`, so they are
    // emptied first.
    game.BeforeEachFrame({});
    game.AfterEachFrame({});
    std::ranges::sort(seconds);
    // Nearest rank on the sorted times: with 250 frames, 0.99 gives 247.5, rounded up to rank 248,
    // which is index 247.
    const auto share = [&](double fraction) {
      const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(seconds.size())));
      return seconds[std::clamp<size_t>(rank, 1, seconds.size()) - 1] * 1e3;
    };
    // Must come before the first call of `share` and before `back()`, which both need at least one
    // frame.
    if (seconds.empty()) return state.SkipWithError("no frame was measured");
    state.counters["frames"] = static_cast<double>(seconds.size());
    state.counters["levels_won"] = won;
    state.counters["p50_ms"] = share(0.5);
    state.counters["p99_ms"] = share(0.99);
    state.counters["max_ms"] = seconds.back() * 1e3;
  }
  Engine::Instance().Reset();
}
// One iteration is already a whole run of many levels, and the counters describe that run.
BENCHMARK(ScrewLevelFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velmora

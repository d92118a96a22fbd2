/*
 * Times an ASMR level at three scales: whole frames of a running level, entry into it, and timers
 * and tweens with no level at all. The first two go through a Driver with no server, which must
 * reach the lobby before the level can be entered; the third builds its own timer heap and tween
 * manager. Each resets the engine at both ends, and an inner scope destroys what the benchmark
 * built before the closing reset.
 */
#include <benchmark/benchmark.h>

#include <time.h>

#include "app/modes.h"
#include "app/ports.h"
#include "bench/allocations.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/runtime/timer_heap.h"
#include "modes/asmr/runtime/tween_manager.h"

namespace velmora {
namespace {

using namespace ASMR;

// Processor time of the calling thread alone, so sleeps and work on other threads don't count.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A frame of the bath while the player rubs: the level's timers, tweens and gesture, its figures and drawing.
void AsmrLevelFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.EnterLobby();
    Model::Instance().EnterAsmrGame(1);
    game.WaitUntil("the bath", [] { return Model::Instance().RunningLevel() != nullptr; });
    game.Wait(1.5);
    PlayRunningAsmrLevel(game, 60, 3);
    game.Wait(1);
    DrawList flat;
    double cpu = 0;
    int frames = 0;
    for ([[maybe_unused]] auto iteration : state) {
      const double start = ThreadSeconds();
      Engine::Instance().Step();
      for (Camera* each : Camera::All()) Rendering::Collect(each, flat);
      cpu += ThreadSeconds() - start;
      ++frames;
    }
    // Done once, after the loop, so its cost is in neither the benchmark's time nor cpu_ms.
    Rendering::Screenshot();
    state.counters["draw_calls"] = Rendering::LastFrameStats().drawCalls;
    // An average per frame: 0.2 s over 100 frames gives 2 ms.
    state.counters["cpu_ms"] = frames ? cpu / frames * 1000 : 0;
  }
  Engine::Instance().Reset();
}
BENCHMARK(AsmrLevelFrame)->Unit(benchmark::kMicrosecond);

// Entering the bath: its scene made, its window opened and its first step run.
void AsmrEnterLevel(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.EnterLobby();
    const RowPtr<Level> row = Model::Instance().GetLevel1Config();
    for ([[maybe_unused]] auto iteration : state) {
      ModeOf(GameMode::Asmr).Enter(row);
      // Leaving and the step after it stay untimed, and the next pass again enters from outside
      // the level.
      state.PauseTiming();
      ModeOf(GameMode::Asmr).Leave();
      game.Step();
      state.ResumeTiming();
    }
  }
  Engine::Instance().Reset();
}
BENCHMARK(AsmrEnterLevel)->Unit(benchmark::kMillisecond);

// One tick of a level's 30 timers, each setting itself again, and 20 tweens.
void AsmrTimersAndTweens(benchmark::State& state) {
  constexpr int kTimers = 30;
  constexpr int kTweens = 20;
  Engine::Instance().Reset();
  {
    TimerHeap::TimerHeapManager timers;
    TweenManager tweens(0);
    timers.Start(0);
    uint64_t now = 0;
    // Adds a copy of itself when it fires, so the load stays steady however many ticks run.
    struct Again {
      TimerHeap::TimerHeapManager* timers;
      uint64_t delay;
      void operator()() const { timers->AddTimer(delay, *this); }
    };
    // Delays of 1, 2 and 3, ten timers each, which spreads the firings over the ticks.
    for (int i = 0; i < kTimers; ++i) timers.AddTimer(1 + i % 3, Again{&timers, static_cast<uint64_t>(1 + i % 3)});
    std::vector<Ref<Node>> moved;
    int checks = 0;
    for (int i = 0; i < kTweens; ++i) {
      moved.push_back(Node::Create("Moved"));
      if (i % 2 == 0) {
        tweens.MoveToCycle(*moved.back(), Vec3(0), Vec3(1, 2, 0), 50);
      } else {
        tweens.UpdateCheck([&checks] { ++checks; });
      }
    }
    // Ten ticks outlast the longest delay of 3, so the timers have begun setting themselves again
    // before allocations are counted.
    for (int warm = 0; warm < 10; ++warm) {
      timers.Tick(++now);
      tweens.Update(now);
    }
    const uint64_t before = AllocationCount();
    for ([[maybe_unused]] auto iteration : state) {
      ++now;
      timers.Tick(now);
      tweens.Update(now);
    }
    // The total for the whole loop, not per tick.
    state.counters["allocations"] = static_cast<double>(AllocationCount() - before);
    state.counters["pending_timers"] = static_cast<double>(timers.PendingCount());
    benchmark::DoNotOptimize(checks);
  }
  Engine::Instance().Reset();
}
BENCHMARK(AsmrTimersAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

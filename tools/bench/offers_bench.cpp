#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "bench/allocations.h"
#include "drive/driver.h"
#include "drive/offers.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/endless/treasure_windows.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// A frame of the endless treasure's window, open over an empty interface of a game that reaches its server, once its
// first shuffle has played, with none of its eight steps claimed, up to the interface's finished draw list. The budget
// is 0.3 ms of CPU and no allocation. With the argument 0 the window is closed again: the interface alone, to compare.
void TreasureWindowFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / fmt::format("velmora-treasure-bench-{}", getpid());
  Engine::Instance().Reset();
  {
    Driver game({.data = data, .serverRemembers = false});
    game.StartInterface();
    ListEveryOffer(game);
    // Each run has a window manager of its own, which the offer, listed in an earlier run, has not told of its window.
    UIManager::Instance().AddWindowMeta(ActivityEndlessManager::UIMain);
    const auto window =
        UIManager::Instance().OpenWindow(ActivityEndlessManager::UIMain).As<EndlessTreasureMainController>();
    if (!window) {
      state.SkipWithError("the treasure did not open");
      return;
    }
    game.Wait(3);
    if (state.range(0) == 0) UIManager::Instance().CloseWindow(ActivityEndlessManager::UIMain);
    game.Step(2);
    // The draw list is filled once before counting: its first frame sizes it, and every later one reuses it.
    DrawList interface;
    Rendering::Collect(UIRoot::Instance().mUICamera, interface);
    const uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
      Engine::Instance().Step();
      Rendering::Collect(UIRoot::Instance().mUICamera, interface);
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["shuffle_ended"] =
        window && window->State() == EndlessTreasureMainController::RandomState::DoSpinEnd ? 1 : 0;
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(TreasureWindowFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

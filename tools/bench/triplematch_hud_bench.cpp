#include <benchmark/benchmark.h>

#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

// A level's controller with the layout of level 12, which has four targets, and no scene: what the HUD reads.
void PrepareLevel() {
  RcModel::StorageTMatch().SetMainLevel(12);
  RcModel::Instance().InitBoost();
  RcNormalLevelCtl& level = RcNormalLevelCtl::Instance();
  level.Init();
  if (const auto layout = RcModel::Instance().ChooseLayout(12)) {
    level.LevelData().LayoutTMCfg = *layout;
    level.LevelData().LastTimes = static_cast<float>(layout->LevelTimes);
  }
  RcSystem::LevelCtl = &level;
}

void CloseHud(Driver& game) {
  UIManagerForRcOnly::Instance().CloseWindow<IFRcMainController>(true);
  game.Step();
}

// Opening the HUD once its layout's bundle is loaded: the window made from its layout, its booster bar, its fly
// targets and its first layout pass.
void TMatchHudOpen(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    PrepareLevel();
    IFRcMainController::Open();
    CloseHud(game);
    for ([[maybe_unused]] auto iteration : state) {
      IFRcMainController::Open();
      game.Step();
      state.PauseTiming();
      CloseHud(game);
      state.ResumeTiming();
    }
    RcNormalLevelCtl::Instance().Release();
    RcSystem::LevelCtl = nullptr;
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMatchHudOpen)->Unit(benchmark::kMillisecond)->Iterations(100);

// A frame of the interface on the main thread's processor time: with the argument 1 the HUD of a started level runs
// its countdown over its targets and boosters; with 0 the same interface has no HUD, which is the frame's floor.
void TMatchHudFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    PrepareLevel();
    if (state.range(0) == 1) {
      IFRcMainController::Open();
      EventDispatcher::Instance().DispatchEvent(TMatchEvents::kStart);
      game.Wait(1);
    }
    DrawList flat;
    double cpu = 0;
    for ([[maybe_unused]] auto iteration : state) {
      const double start = ThreadCpuSeconds() * 1e3;
      Engine::Instance().Step();
      for (Camera* each : Camera::All()) Rendering::Collect(each, flat);
      cpu += ThreadCpuSeconds() * 1e3 - start;
    }
    state.counters["thread_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    RcNormalLevelCtl::Instance().Release();
    RcSystem::LevelCtl = nullptr;
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMatchHudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace velmora

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "drive/tm_lobby.h"
#include "economy/fx/res_fly_func.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"

namespace velmora {
namespace {

constexpr int kFlights = 6;
int landings = 0;

// Sends one coin from the level button to the bar, and another as soon as it lands, so that six are always in the air.
void KeepFlying(Node* from) {
  ResFlyFunc::Instance().PlayItemAdd(RcModel::kTMCash, 1, from, [from] {
    ++landings;
    KeepFlying(from);
  });
}

// A frame of the mode's lobby on the main thread's processor time: its level button, both chests half full, its
// entrances (the pass's placed beside them, the weekly gate where the lobby has one) and, with the argument 1, six
// coins flying from the level button to the resource bar.
void TMatchLobbyFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / fmt::format("velmora-tm-lobby-bench-{}", getpid());
  Engine::Instance().Reset();
  {
    Driver game({.data = data});
    game.EnterLobby();
    RcModel::StorageTMatch().StarChestTM().SetTotalStars(6);
    RcModel::StorageTMatch().LevelChestTM().SetTotalLevel(3);
    TMatchLobby::Enter(game, 12);
    game.Wait(1);
    const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
    RcBattlePass::UIEntrance::Create(*lobby->Child("Root"))->SetAnchoredPosition({-300, 260});
    game.Wait(0.5);
    if (state.range(0) == 1) {
      Node* from = lobby->Child("Root/LevelButton").Get();
      for (int flight = 0; flight < kFlights; ++flight) KeepFlying(from);
      game.Wait(0.2);
    }
    DrawList flat;
    double cpu = 0;
    landings = 0;
    for ([[maybe_unused]] auto iteration : state) {
      const double start = ThreadCpuSeconds() * 1e3;
      Engine::Instance().Step();
      for (Camera* each : Camera::All()) Rendering::Collect(each, flat);
      cpu += ThreadCpuSeconds() * 1e3 - start;
    }
    state.counters["thread_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    // Coins that reached the bar while it was measured, which shows that they were flying.
    state.counters["landings"] = landings;
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
// The app starts once in a process: run one argument at a time.
BENCHMARK(TMatchLobbyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace velmora

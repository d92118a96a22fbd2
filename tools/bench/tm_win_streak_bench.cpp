#include <benchmark/benchmark.h>

#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

// A frame of the 3D win streak's map on the main thread's processor time while its 14 heads, the player's and 13
// robots', jump between two spots, a new jump as the last lands: the heads' tweens and animators, the map's timer and
// the interface's layout and drawing lists. The budget is 1 ms.
void TMWinStreakJumpingHeads(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    RcModel::StorageTMatch().SetMainLevel(12);
    BindTMWinStreak(3'600'000);
    game.Wait(0.2);
    RcWinStreak::Model& streak = RcWinStreak::Model::Instance();
    if (!streak.IsValid()) state.SkipWithError("the contest does not run");
    streak.StartChallenge();
    RcWinStreak::UIMain::Open(0);
    game.Wait(1);
    const auto map = UIManagerForRcOnly::Instance().GetOpenedWindow<RcWinStreak::UIMain>();
    if (!map) state.SkipWithError("no map");
    std::vector<Ref<UIHead_Tile>> heads = map ? map->Map().Robots() : std::vector<Ref<UIHead_Tile>>{};
    if (map) heads.push_back(map->Map().Me());
    std::vector<Vec3> home;
    for (const auto& head : heads) home.push_back(head->OwnNode().LocalPosition());
    constexpr int kFramesAJump = 30;
    DrawList flat;
    double cpu = 0;
    int frame = 0;
    for ([[maybe_unused]] auto iteration : state) {
      const double start = ThreadCpuSeconds();
      if (frame++ % kFramesAJump == 0) {
        const Vec3 shift((frame / kFramesAJump) % 2 == 0 ? 0 : 120, 0, 0);
        for (size_t i = 0; i < heads.size(); ++i) heads[i]->Jump(home[i] + shift, UIHead_Tile::Win, 0);
      }
      Engine::Instance().Step();
      for (Camera* each : Camera::All()) Rendering::Collect(each, flat);
      cpu += ThreadCpuSeconds() - start;
    }
    state.counters["thread_cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    // The heads that stand away from where they began, as a check that they jump.
    int away = 0;
    for (size_t i = 0; i < heads.size(); ++i) away += heads[i]->OwnNode().LocalPosition() != home[i] ? 1 : 0;
    state.counters["heads"] = static_cast<double>(heads.size());
    state.counters["heads_away"] = away;
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMWinStreakJumpingHeads)->Unit(benchmark::kMicrosecond)->Iterations(3015);

}  // namespace
}  // namespace velmora

/*
 * Times frames of an open treasure board while it is being dug. It first gathers the cells under
 * which no item lies, then clicks one every tenth frame while the benchmark loop steps the engine
 * and collects each camera's drawing.
 */
#include "bench/sand_dig_frames.h"

#include <algorithm>
#include <vector>

#include "bench/thread_clock.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/sandytreasure/sand_views.h"
#include "storage/records/activities/streak_records.h"

namespace velmora {

void DigFrames(benchmark::State& state, SandTreasureActivity& treasure, P_SandyTreasureBase& board) {
  const int layer = treasure.StorageSandyTreasure().CurProgerss();
  std::vector<int> bare;
  for (int cell = 0; cell < 64; ++cell) {
    bool covers = false;
    for (const SandItem& item : *treasure.Rules().GetItemDatasByProgress(layer)) {
      covers = covers || std::ranges::count(item.sandIds, cell) > 0;
    }
    if (!covers) bare.push_back(cell);
  }
  DrawList flat;
  double cpu = 0;
  int frames = 0;
  size_t next = 0;
  for (auto _ : state) {
    // Frames 0, 10 and 20 dig, so 25 frames use up to three cells; once the list runs out, frames
    // go on without digs.
    if (next < bare.size() && frames % 10 == 0) {
      if (const auto cell = board.Cell(bare[next++])) cell->OnClick_Btn();
    }
    // The clock starts after the click, which leaves the click's own work out of `cpu_ms`.
    const double start = ThreadCpuSeconds();
    Engine::Instance().Step();
    for (Camera* each : Camera::All()) Rendering::Collect(each, flat);
    cpu += ThreadCpuSeconds() - start;
    ++frames;
  }
  Rendering::Screenshot();
  state.counters["draw_calls"] = Rendering::LastFrameStats().drawCalls;
  state.counters["cpu_ms"] = frames ? cpu / frames * 1000 : 0;
  state.counters["dug"] = static_cast<double>(next);
}

}  // namespace velmora

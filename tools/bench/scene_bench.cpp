/*
 * Measures the engine's step on a synthetic scene, and with it the allocations and heap growth of
 * steady frames. The scene is built and stepped once before the baselines are read, so the costs
 * of setup and first frame stay out of the counters.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/allocations.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "engine/tweens/tween.h"

namespace velmora {
namespace {

class Ticker : public Component {
  void Update() override { benchmark::DoNotOptimize(++_frames); }

  int _frames = 0;
};

// 10,000 nodes, 1,000 updating components and 1,000 tweens.
void BusyFrame(benchmark::State& state) {
  // 1,000 groups with 9 children each make 1,000 × (1 + 9) = 10,000 nodes.
  constexpr int kGroups = 1000;
  constexpr int kChildren = 9;
  Clock::UseManual();
  Engine& engine = Engine::Instance();
  engine.Reset();
  for (int i = 0; i < kGroups; ++i) {
    const auto group = Node::Create("Group");
    for (int child = 0; child < kChildren; ++child) Node::Create("Child", group);
    group->Add<Ticker>();
    Tweens::LocalMove(group, {1, 1}, 1).SetLoops(-1, LoopType::Yoyo);
  }
  engine.Step();

  const size_t heapBefore = mallinfo2().uordblks;
  const uint64_t allocationsBefore = AllocationCount();
  for ([[maybe_unused]] auto iteration : state) engine.Step();
  state.counters["allocations_per_frame"] =
      static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  // Both readings become doubles before the subtraction, as unsigned values would wrap if the heap
  // had shrunk.
  state.counters["heap_growth_bytes"] = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
  engine.Reset();
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

/*
 * Times building a board and dealing its faces under two strategies. Both run on the same
 * generated slabs, over the same sizes and settings, so their rows can be compared directly.
 */
#include <benchmark/benchmark.h>

#include "game/tile/dealing/generators/gen_difficulty_data.h"
#include "levels/shape.h"
#include "levels/trial.h"

namespace velmora {
namespace {

// Layers of 6 by 5 tiles, each shifted by half a tile against the one below.
M3LevelLayout Slab(int tiles) {
  constexpr int kColumns = 6;
  constexpr int kLayerSize = 30;

  M3LevelLayout layout;
  for (int i = 0; i < tiles; ++i) {
    if (i % kLayerSize == 0) layout.l.emplace_back();
    // The new layer is already counted, so the first has size 1 and takes the half-tile shift, the
    // second none. Tile 37, at column 1, row 1 of the second, lands at -2 tiles both ways.
    const int shift = static_cast<int>(layout.l.size()) % 2 * levels::kHalfTile - 3 * levels::kTileSize;
    const int place = i % kLayerSize;
    layout.l.back().t.push_back(
        {place % kColumns * levels::kTileSize + shift, place / kColumns * levels::kTileSize + shift});
  }
  return layout;
}

// Building a board's model and dealing its faces.
void BuildAndDeal(benchmark::State& state, GenStrategyEnum strategy) {
  levels::TrialBoard board{Slab(static_cast<int>(state.range())), {}};
  board.difficulty.genStrategy = static_cast<int>(strategy);
  board.difficulty.numberOfCards = 16;
  board.difficulty.mapTileWeight = {2};
  board.difficulty.tileRepeatInteral = {2};
  int seed = 0;
  // Each iteration deals from a new seed, starting at 1 in every run.
  for (auto _ : state) benchmark::DoNotOptimize(board.Deal(++seed));
}

void Sizes(benchmark::internal::Benchmark* run) {
  // From two and a half layers up to twenty.
  run->Arg(75)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BuildAndDeal, ByPlaying, GenStrategyEnum::Simple_New)->Apply(Sizes);
BENCHMARK_CAPTURE(BuildAndDeal, ByLayers, GenStrategyEnum::LayerRandom)->Apply(Sizes);

}  // namespace
}  // namespace velmora

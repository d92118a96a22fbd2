/*
 * Times building a board's model from a layout, and stepping and collecting a frame of an opened
 * 150-tile board. Both take their tiles from one fixed pattern, so runs compare like with like.
 * The frames are timed only once the board accepts taps.
 */
#include <benchmark/benchmark.h>

#include "bench/started_game.h"
#include "drive/sketched_board.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/screens/level_board_host.h"

namespace velmora {
namespace {

// Layers of six by five, each half a tile off the one below.
BoardSketch Heap(int tiles) {
  constexpr int kColumns = 6;
  constexpr int kPerLayer = 30;
  constexpr int kFaces = 15;

  BoardSketch sketch;
  for (int i = 0; i < tiles; ++i) {
    const int layer = i / kPerLayer;
    const int shift = layer % 2 * 50;
    // Tile 37 is in layer 1, column 1, row 1: x = 100 - 275 + 50 = -125, y = 100 - 225 + 50 = -75,
    // face 259 % 15 = 4, an 'e'. Since 7 and 15 share no factor, 15 tiles in a row show 15
    // different faces.
    sketch.push_back({layer,
                      i % kColumns * 100 - 275 + shift,
                      i % kPerLayer / kColumns * 100 - 225 + shift,
                      {static_cast<char>('a' + i * 7 % kFaces)}});
  }
  return sketch;
}

void BuildBoardModel(benchmark::State& state) {
  const M3LevelLayout layout = LayoutOf(Heap(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(BoardModel(layout));
}
BENCHMARK(BuildBoardModel)->Arg(75)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

// Everything up to the finished draw list. The budget is 1 ms and 30 draw calls.
void FrameOf150Tiles(benchmark::State& state) {
  {
    // This scope ends the game before HostBoardInLevels runs.
    const StartedGame game("board");
    SketchedBoard::Open(Heap(150)).goldFaces = "a";
    while (!M3GameManager::Instance().AcceptsTaps()) Engine::Instance().Step();

    DrawList list;
    for (auto _ : state) {
      Engine::Instance().Step();
      Rendering::Collect(M3GameManager::Instance().sceneCameras, list);
    }
    state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
  }
  HostBoardInLevels();
}
BENCHMARK(FrameOf150Tiles)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace velmora

#pragma once

#include <benchmark/benchmark.h>

namespace velmora {

class P_SandyTreasureBase;
class SandTreasureActivity;

// Frames of a treasure's open board while the player digs: each tenth frame digs the next cell of the current layer
// that covers no item, and plays its puff. Counts `cpu_ms`, a frame's CPU time with its drawing collected,
// `draw_calls`, those of the last frame drawn, and `dug`, the cells dug.
void DigFrames(benchmark::State& state, SandTreasureActivity& treasure, P_SandyTreasureBase& board);

}  // namespace velmora

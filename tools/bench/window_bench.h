#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// One activity as the server lists it: open since a day ago, for `openDays`, with its rewards for `rewardDays` more.
void ListForDays(std::string type, int openDays, int rewardDays, std::string config = {});

// A window as the benchmarks open and close it: the call and the frame that shows it; the close and the two frames
// that take it away.
struct BenchWindow {
  std::string path;
  std::function<void()> open;

  void Open() const;
  void Close() const;
  bool IsOpen() const;
  // The open and its first frame, the window's bundle already loaded by a first opening.
  void TimeOpening(benchmark::State& state) const;
  // Frames of the open window while its list is flung from end to end, cells coming and going.
  void TimeFlungFrames(benchmark::State& state, std::string_view listPath) const;
};

}  // namespace velmora

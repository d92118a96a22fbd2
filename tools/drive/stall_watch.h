#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace velmora {

// Looks after every frame for a game that has stalled where no player could get it going again, and reports each stall
// once, as an engine error: input switched off for long with nothing on the screen to account for it (a guide or a
// lesson, a transition), or the work of a frame growing without end (the nodes, the routines or the tweens, each
// counted now and then, higher at every count over minutes of play).
class StallWatch {
 public:
  // Of game time, as the frames step it.
  static constexpr double kLongestInputOffSeconds = 10;
  // Input back on for this long ends a stall: a blink between two switches does not.
  static constexpr double kInputBackSeconds = 1;
  static constexpr double kSecondsBetweenCounts = 10;
  // Five minutes of counts, each higher than the one before.
  static constexpr int kRisingCounts = 30;

  void AfterFrame(double frameSeconds);
  // What has been reported since the start, or empty.
  const std::string& LastReport() const { return _lastReport; }

  struct Work {
    int64_t nodes = 0;
    int64_t routines = 0;
    int64_t tweens = 0;
  };
  static Work CountWork();

 private:
  void WatchInput(double frameSeconds);
  void WatchWork(double frameSeconds);
  void Report(std::string what);

  double _offSeconds = 0;
  double _onSeconds = 0;
  bool _inputReported = false;
  double _sinceCount = 0;
  std::deque<Work> _counts;
  bool _workReported = false;
  std::string _lastReport;
};

}  // namespace velmora

#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

class Driver;
class Window;

// What a row of frames in the window is held to: the process's time a frame against one textured quad's in the same
// run, both taken at the same load, so that two builds run beside each other compare by it (the ratio still moves
// with the load, the quad's own time falling as the machine grows busy, so a figure against the limit is one of a quiet
// machine); and the frames' wall time, the 99th percentile and the slowest, where the software renderer has four
// threads (LP_NUM_THREADS=4), the small laptop that those are set for.
struct WindowLimits {
  double quads = 0;
  double p99Ms = 12;
  double maxMs = 16;
};

// The game's own window at the design size, opened before the game starts, on the display that DISPLAY names (a
// virtual one, such as Xvfb's) or else on SDL's offscreen driver. The frames that a driver runs are drawn into it by
// the window's own drawing and swapped, one after another with no wait between them; each that runs while `measuring`
// holds is timed from its start to the end of its swap: what a player waits for, the renderer's threads and the wait
// for the frame before included. One to a process, before anything is drawn.
class WindowFrames {
 public:
  WindowFrames();
  ~WindowFrames();
  WindowFrames(const WindowFrames&) = delete;
  WindowFrames& operator=(const WindowFrames&) = delete;

  void Follow(Driver& game, const bool& measuring);
  size_t Count() const { return _wall.size(); }
  // The wall time's share, the process's and the game thread's processor time, the draw calls, the allocations and the
  // page faults of every thread for each frame, and the process's time against that of a frame of one textured quad
  // over the whole window, drawn and swapped in the same run (`quads`); the process's peak resident size and the most
  // that the device held for textures while measuring. With VELMORA_WINDOW_SHOT=FILE, a picture of the scene as it
  // stands, drawn into the window and read back from it. The row fails where a figure passes its limit, naming each
  // with its limit and by how much, and with every figure beside them, since a failed row shows no counters; a run that
  // compares its frames with them drawn whole is held to no limit, its times holding the check, but fails where a frame
  // compared is apart.
  void Report(benchmark::State& state, const WindowLimits& limits) const;
  // The process's processor time of a frame that draws one picture over the whole window and swaps, in milliseconds:
  // the median of `frames` of them.
  static double QuadFrameMs(int frames);

 private:
  // Reads the frame from the window, draws it again there whole with nothing kept, reads it again and counts the two
  // alike or prints where they differ; `leftAsItWas`: the frame was left as the one before.
  void CompareWithWhole(bool leftAsItWas);
  void AfterDrawing();

  std::unique_ptr<Window> _window;
  std::vector<double> _wall;
  double _processSeconds = 0;
  double _threadSeconds = 0;
  double _drawCalls = 0;
  size_t _mostPictureBytes = 0;
  double _wallStart = -1, _processStart = 0, _threadStart = 0;
  long _preemptionsStart = 0;
  long _faultsStart = 0, _faults = 0;
  uint64_t _allocations = 0, _allocationsStart = 0;
  double _readyWaitStart = 0;
  bool _following = false;
  int64_t _framesFollowed = 0, _compared = 0, _comparedAlike = 0, _comparedLeft = 0;
};

}  // namespace velmora

#include "bench/window_frames.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "bench/allocations.h"
#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "drive/nothing_kept.h"
#include "drive/pictures_apart.h"
#include "engine/core/frame_notes.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/window/window.h"

namespace velmora {
namespace {

// How often the kernel took a processor from one of the process's threads that could have gone on: a frame whose wall
// time far outruns its work with many of these waited for the machine, not for the game.
long Preemptions() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nivcsw;
}

// How often one of the process's threads touched a page of memory that the system had to give it, such as one that
// the heap had handed back and then took again.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// How long the process's threads, the renderer's among them, have stood ready to run with no processor to run on, in
// seconds, as the kernel's scheduler counts it for each thread: unlike the preemptions, this takes in a thread that
// woke and waited for a processor. Zero where the kernel keeps no such figures.
double ReadyWaitSeconds() {
  double total = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator thread("/proc/self/task", error), end; !error && thread != end;
       thread.increment(error)) {
    std::ifstream figures(thread->path() / "schedstat");
    unsigned long long running = 0, waiting = 0;
    if (figures >> running >> waiting) total += static_cast<double>(waiting) * 1e-9;
  }
  return total;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every thread's, the renderer's among them.
double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wipes what the window's surface holds after a swap, as a surface that loses its picture there would leave it.
void WipeWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// VELMORA_BENCH_COMPARE_EVERY=N draws every Nth frame followed again, whole and with nothing kept, into the window
// before its swap, and compares the two; the frame after it is drawn whole, so that the times are not to be read then.
const int kCompareEvery =
    std::getenv("VELMORA_BENCH_COMPARE_EVERY") ? std::atoi(std::getenv("VELMORA_BENCH_COMPARE_EVERY")) : 0;

// VELMORA_BENCH_WIPED_SWAPS=1 makes the window's surface one that loses its picture at each swap.
const bool kWipedSwaps = std::getenv("VELMORA_BENCH_WIPED_SWAPS") != nullptr;

std::unique_ptr<Window> OpenWindow() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return std::make_unique<Window>(WindowOptions{.width = Screen::kDesignWidth, .height = Screen::kDesignHeight});
}

}  // namespace

WindowFrames::WindowFrames() : _window(OpenWindow()) {
  // After the window's own drawing, before the frame's end: what the end of a frame does, such as a scene that comes
  // in, shows only in the next.
  if (kCompareEvery > 0) Engine::Instance().AddSystem(FramePhase::Draw, Bind(this, &WindowFrames::AfterDrawing));
}

WindowFrames::~WindowFrames() {
  if (kCompareEvery > 0) Engine::Instance().RemoveSystem(FramePhase::Draw, Bind(this, &WindowFrames::AfterDrawing));
}

void WindowFrames::AfterDrawing() {
  if (!_following || (_framesFollowed + 1) % kCompareEvery != 0) return;
  // A held screen shows the world that it leaves, not the one that a frame drawn whole would show now.
  if (Rendering::ScreenHeld()) return;
  // A frame left as it was is checked too: the surface still holds what the window shows, unless it is wiped at each
  // swap, when it holds nothing until a frame is drawn.
  const bool leftAsItWas = !Rendering::WindowFrameDrawn();
  if (leftAsItWas && kWipedSwaps) return;
  CompareWithWhole(leftAsItWas);
}

void WindowFrames::Follow(Driver& game, const bool& measuring) {
  // VELMORA_BENCH_FRAMES=MS lists every measured frame whose wall time passes it, with what the device did in it.
  static const char* kShowAbove = std::getenv("VELMORA_BENCH_FRAMES");
  if (kShowAbove || kCompareEvery > 0) FrameNotes::Listen(true);
  _following = true;
  game.BeforeEachFrame([this, &measuring] {
    if (kShowAbove || kCompareEvery > 0) FrameNotes::Take();
    if (kShowAbove) _readyWaitStart = ReadyWaitSeconds();
    _wallStart = measuring ? WallSeconds() : -1;
    _processStart = ProcessSeconds();
    _threadStart = ThreadCpuSeconds();
    _preemptionsStart = Preemptions();
    _faultsStart = PageFaults();
    _allocationsStart = AllocationCount();
  });
  // The window is told anew whether it keeps its picture: it was told in the frames before these.
  if (kWipedSwaps) {
    WipeWindow();
    Rendering::DrawNextFrameWhole();
  }
  game.AfterEachFrame([this] {
    ++_framesFollowed;
    const double swapStart = WallSeconds();
    if (Rendering::WindowFrameDrawn()) {
      SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
      if (kWipedSwaps) WipeWindow();
    }
    if (_wallStart < 0) return;
    _allocations += AllocationCount() - _allocationsStart;
    const double end = WallSeconds();
    _wall.push_back(end - _wallStart);
    const double process = ProcessSeconds() - _processStart;
    _processSeconds += process;
    const double thread = ThreadCpuSeconds() - _threadStart;
    _threadSeconds += thread;
    _faults += PageFaults() - _faultsStart;
    if (Rendering::WindowFrameDrawn()) _drawCalls += Rendering::LastFrameStats().drawCalls;
    _mostPictureBytes = std::max(_mostPictureBytes, GpuDevice::PictureBytes());
    if (kShowAbove && _wall.back() * 1e3 > std::atof(kShowAbove)) {
      std::vector<std::string> notes = FrameNotes::Take();
      if (notes.empty()) notes.push_back("nothing of note");
      fmt::print(
          stderr,
          "frame {}: {:.2f} ms, its swap {:.2f}, process CPU {:.1f} ms, game thread {:.1f} ms, preempted {}, its "
          "threads waited for a processor {:.1f} ms in all: {}\n",
          _wall.size(), _wall.back() * 1e3, (end - swapStart) * 1e3, process * 1e3, thread * 1e3,
          Preemptions() - _preemptionsStart, (ReadyWaitSeconds() - _readyWaitStart) * 1e3, fmt::join(notes, "; "));
    }
  });
}

void WindowFrames::CompareWithWhole(bool leftAsItWas) {
  // What the frame's drawing noted, before the frame drawn again adds its own.
  const std::vector<std::string> notes = FrameNotes::Take();
  const Bitmap shown = GpuDevice::ReadWindow(Screen::Width(), Screen::Height());
  const Bitmap whole = [] {
    const NothingKept nothingKept;
    Rendering::DrawToWindow();
    return GpuDevice::ReadWindow(Screen::Width(), Screen::Height());
  }();
  FrameNotes::Take();
  ++_compared;
  if (leftAsItWas) ++_comparedLeft;
  std::vector<PixelApart> apart = PixelsApart(shown, whole);
  if (apart.empty()) {
    ++_comparedAlike;
    return;
  }
  fmt::print(stderr, "frame {}{}{}: apart from it drawn whole, {}; {}\n", _framesFollowed + 1,
             _wallStart < 0 ? " (not measured)" : "", leftAsItWas ? " (left as it was)" : "",
             DescribeApart(std::move(apart)),
             notes.empty() ? "nothing of note" : fmt::format("{}", fmt::join(notes, "; ")));
  // VELMORA_BENCH_COMPARE_SHOTS=PREFIX writes both pictures of each frame apart, as the window showed them.
  if (const char* prefix = std::getenv("VELMORA_BENCH_COMPARE_SHOTS")) {
    shown.Save(fmt::format("{}{}-shown.png", prefix, _framesFollowed + 1));
    whole.Save(fmt::format("{}{}-whole.png", prefix, _framesFollowed + 1));
  }
}

double WindowFrames::QuadFrameMs(int frames) {
  constexpr Rect kWholeClipSpace{-1, -1, 2, 2};
  constexpr Rect kWholeTexture{0, 0, 1, 1};
  const TexturePtr picture =
      Texture::FromBitmap("Quad", Bitmap(Screen::Width(), Screen::Height(), {90, 160, 220, 255}));
  GpuDevice& device = GpuDevice::Instance();
  DrawList list;
  std::vector<double> times;
  for (int frame = -1; frame < frames; ++frame) {
    const double start = ProcessSeconds();
    list.Begin(Mat4(1), Screen::Width(), Screen::Height());
    list.AddQuad(picture.get(), kWholeClipSpace, kWholeTexture, Color::White());
    device.SetTarget(nullptr);
    device.Clear(Color::Black());
    device.Draw(list);
    device.EndFrame();
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    // The first hands the picture over.
    if (frame >= 0) times.push_back((ProcessSeconds() - start) * 1e3);
  }
  // The window shows the quad now, not the game's frame.
  Rendering::DrawNextFrameWhole();
  std::ranges::nth_element(times, times.begin() + times.size() / 2);
  return times[times.size() / 2];
}

void WindowFrames::Report(benchmark::State& state, const WindowLimits& limits) const {
  if (_wall.empty()) return state.SkipWithError("no frame was measured");
  std::vector<double> sorted = _wall;
  std::ranges::sort(sorted);
  const auto share = [&](double fraction) {
    const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1] * 1e3;
  };
  const auto frames = static_cast<double>(sorted.size());
  state.counters["frames"] = frames;
  state.counters["p50_ms"] = share(0.5);
  state.counters["p99_ms"] = share(0.99);
  state.counters["max_ms"] = sorted.back() * 1e3;
  state.counters["process_cpu_ms"] = _processSeconds / frames * 1e3;
  state.counters["main_cpu_ms"] = _threadSeconds / frames * 1e3;
  state.counters["draw_calls"] = _drawCalls / frames;
  state.counters["allocations_per_frame"] = static_cast<double>(_allocations) / frames;
  state.counters["page_faults_per_frame"] = static_cast<double>(_faults) / frames;
  constexpr int kQuadFrames = 120;
  const double quadMs = QuadFrameMs(kQuadFrames);
  state.counters["quad_cpu_ms"] = quadMs;
  state.counters["quads"] = _processSeconds / frames * 1e3 / quadMs;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_resident_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["pictures_MB"] = static_cast<double>(_mostPictureBytes) / (1024 * 1024);
  if (_compared > 0) {
    state.counters["frames_compared"] = static_cast<double>(_compared);
    state.counters["compared_alike"] = static_cast<double>(_comparedAlike);
    state.counters["compared_left"] = static_cast<double>(_comparedLeft);
    fmt::print(stderr,
               "frames drawn again whole with nothing kept: {} ({} of them left as they were), alike to the bit {}\n",
               _compared, _comparedLeft, _comparedAlike);
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  const bool wallJudged = threads && std::atoi(threads) == 4;
  state.SetLabel(fmt::format("{}{}", SDL_GetCurrentVideoDriver(),
                             wallJudged ? "" : "; wall time held to no limit: not four renderer threads"));
  if (const char* shot = std::getenv("VELMORA_WINDOW_SHOT")) {
    Rendering::DrawNextFrameWhole();
    Rendering::DrawToWindow();
    if (!GpuDevice::ReadWindow(Screen::Width(), Screen::Height()).Save(shot))
      return state.SkipWithError("the window's picture could not be written");
  }
  std::vector<std::string> figures;
  for (const auto& [name, counter] : state.counters) figures.push_back(fmt::format("{}={:.6g}", name, counter.value));
  if (kCompareEvery > 0) {
    // A check that compared nothing has checked nothing.
    if (_compared == 0) {
      return state.SkipWithError(
          fmt::format("no frame was compared with it drawn whole; the figures: {}", fmt::join(figures, " ")).c_str());
    }
    if (_comparedAlike == _compared) return;
    return state.SkipWithError(fmt::format("{} of {} frames compared apart from them drawn whole; the figures: {}",
                                           _compared - _comparedAlike, _compared, fmt::join(figures, " "))
                                   .c_str());
  }

  std::vector<std::string> over;
  const auto judge = [&](const char* counter, double limit, const char* unit) {
    const double figure = state.counters[counter];
    if (figure > limit)
      over.push_back(fmt::format("{} {:.3g}{} over {:g} by {:.3g}", counter, figure, unit, limit, figure - limit));
  };
  judge("quads", limits.quads, "");
  if (wallJudged) {
    judge("p99_ms", limits.p99Ms, " ms");
    judge("max_ms", limits.maxMs, " ms");
  }
  if (over.empty()) return;
  state.SkipWithError(
      fmt::format("over its limits: {}; the figures: {}", fmt::join(over, ", "), fmt::join(figures, " ")).c_str());
}

}  // namespace velmora

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "bench/thread_clock.h"
#include "bench/window_frames.h"
#include "configs/rows/global_rows.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/scratch_folder.h"
#include "drive/screw_play.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "engine/core/files.h"
#include "engine/core/frame_notes.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_device.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "game/tile/progress/collection_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "levels/screw_check.h"
#include "modes/screw/core/level/level_data.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

// The real game, played by taps on the hand-stepped clock, for as long as a player would sit in a screen.
namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kFramesToMeasure = 3000;
// Levels with no chest at their end, so that their victory leads straight home.
constexpr int kLevels[] = {2, 3, 4, 6, 7, 8, 9, 11, 12, 13};

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each frame is drawn at the screen's size, as the window's loop would, and handed to the graphics driver.
void DrawFrame() {
  const FrameNotes::Span note("frame drawn");
  Rendering::DrawToTexture();
  glFlush();
}

// A game of its own, in a data folder of its own, with or without its frames drawn, and offline unless it must fetch
// content from the local server. `byWindow`: they are drawn by the game's window, open already, not into a texture.
class Session {
 public:
  explicit Session(bool drawn, bool offline = true, bool byWindow = false, bool withGuides = false)
      : _game({.data = _folder.Path(), .offline = offline, .blursRoom = drawn}), _drawn(drawn && !byWindow) {
    if (_drawn) Engine::Instance().AddSystem(FramePhase::Draw, DrawFrame);
    _game.EnterLobby(withGuides);
  }

  ~Session() {
    if (_drawn) Engine::Instance().RemoveSystem(FramePhase::Draw, DrawFrame);
  }

  Driver& Game() { return _game; }

  // Sits in the lobby and scrolls it, about a second at a time.
  void SpendTimeInLobby(const std::function<bool()>& enough) {
    for (int turn = 0; !enough(); ++turn) {
      _game.Wait(1);
      const float from = turn % 2 ? 150 : 600;
      _game.Drag({from, 700}, {750 - from, 760}, 0.5);
    }
  }

  // Plays a level from the lobby's Play button to its victory window, telling when the button is tapped and when the
  // window shows, and goes home.
  void PlayLevel(int number, const std::function<void(bool inLevel)>& noteWhere) {
    LevelGroupSystem::Instance().SetProgressTo(number);
    CollectionModel::Instance().UpdateUnlockTiles();
    PassPopups(_game);
    noteWhere(true);
    PlayNextLevel(_game);
    SolveLevel(_game);
    // A level that ends a stage opens its chests first.
    const auto shown = [this] { return _game.Sees("UIGameGetReward") || _game.Sees("UIGameVictory/ContinueButton"); };
    for (_game.WaitUntil("the victory", shown); _game.Sees("UIGameGetReward"); _game.WaitUntil("the victory", shown))
      ClaimChest(_game);
    noteWhere(false);
    _game.Tap("UIGameVictory/ContinueButton");
    _game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  }

 private:
  // Declared first, so that the driver is gone before the folder is.
  ScratchFolder _folder{"velmora-play-bench"};
  Driver _game;
  bool _drawn;
};

// The processor time of each frame that the driver runs while `measuring` holds, on the game's own thread, and what the
// slowest of them did.
class FrameTimes {
 public:
  FrameTimes(Driver& game, const bool& measuring) {
    FrameNotes::Listen(true);
    game.BeforeEachFrame([this, &measuring] {
      _windowsBefore = OpenWindows();
      FrameNotes::Take();
      _start = measuring ? ThreadCpuSeconds() : -1;
    });
    game.AfterEachFrame([this] {
      if (_start < 0) return;
      const double seconds = ThreadCpuSeconds() - _start;
      _seconds.push_back(seconds);
      // VELMORA_BENCH_FRAMES=MS prints every frame that takes longer, with what it did.
      static const char* kShowAbove = std::getenv("VELMORA_BENCH_FRAMES");
      if (seconds <= _slowest && !kShowAbove) return;
      std::string what = Describe(seconds);
      if (kShowAbove && seconds * 1e3 > std::atof(kShowAbove)) fmt::print(stderr, "{}\n", what);
      if (seconds <= _slowest) return;
      _slowest = seconds;
      _slowestWhat = std::move(what);
    });
  }
  ~FrameTimes() { FrameNotes::Listen(false); }

  size_t Count() const { return _seconds.size(); }

  void Report(benchmark::State& state) {
    if (_seconds.empty()) return state.SkipWithError("no frame was measured");
    std::vector<double> sorted = _seconds;
    std::ranges::sort(sorted);
    const auto share = [&](double fraction) {
      const size_t rank = static_cast<size_t>(std::ceil(fraction * sorted.size()));
      return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1] * 1e3;
    };
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["p50_ms"] = share(0.5);
    state.counters["p99_ms"] = share(0.99);
    state.counters["max_ms"] = sorted.back() * 1e3;
    state.SetLabel(_slowestWhat);
  }

 private:
  static std::set<std::string> OpenWindows() {
    std::set<std::string> names;
    for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
      if (window && window->GetNode()->ActiveInHierarchy()) names.insert(window->WindowName());
    }
    return names;
  }

  std::string Describe(double seconds) const {
    std::vector<std::string> what = FrameNotes::Take();
    for (const std::string& name : OpenWindows()) {
      if (!_windowsBefore.contains(name)) what.push_back(name + " shown");
    }
    if (what.empty()) what.push_back("nothing of note");
    return fmt::format("slowest: frame {}, {:.1f} ms, in {}: {}", _seconds.size(), seconds * 1e3,
                       EnumName(SceneFsm::Instance().GetCurrSceneType()), fmt::join(what, "; "));
  }

  std::vector<double> _seconds;
  double _start = -1;
  double _slowest = 0;
  std::string _slowestWhat;
  std::set<std::string> _windowsBefore;
};

// Frames of the lobby, drawn, while the player looks and scrolls. The budget is 4 ms at the 99th percentile.
void LobbyFrames(benchmark::State& state) {
  Engine::Instance().Reset();
  for (auto _ : state) {
    Session session(true);
    bool measuring = true;
    FrameTimes times(session.Game(), measuring);
    session.SpendTimeInLobby([&] { return times.Count() >= kFramesToMeasure; });
    times.Report(state);
  }
  Engine::Instance().Reset();
}
BENCHMARK(LobbyFrames)->Iterations(1)->Unit(benchmark::kSecond);

// Frames of levels played by taps, drawn, from the Play button's tap to the victory window. The budget is 4 ms at the
// 99th percentile.
void LevelFrames(benchmark::State& state) {
  Engine::Instance().Reset();
  for (auto _ : state) {
    Session session(true);
    bool measuring = false;
    FrameTimes times(session.Game(), measuring);
    for (const int level : kLevels) {
      if (times.Count() >= kFramesToMeasure) break;
      session.PlayLevel(level, [&](bool inLevel) { measuring = inLevel; });
    }
    times.Report(state);
  }
  Engine::Instance().Reset();
}
BENCHMARK(LevelFrames)->Iterations(1)->Unit(benchmark::kSecond);

// The modes beside the tile game: their lobbies and levels, measured as LobbyFrames and LevelFrames measure the tile
// game's.
enum class Mode { Screw, TripleMatch, Care };

// Sits in the mode's lobby, as a player looks at it, until it has been enough, measuring only there.
void SitInModeLobby(Driver& game, Mode mode, const std::function<bool()>& enough, bool& measuring) {
  switch (mode) {
    case Mode::Screw:
      StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(2);
      game.Wait(1.5);
      game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
      game.WaitFor("SMMainGroup/BottomGroup/PlayButton");
      break;
    case Mode::TripleMatch: TMatchLobby::Enter(game, 12); break;
    case Mode::Care:
      SetAsmrProgress(3, 1);
      game.Wait(1.5);
      game.Tap(LobbyPaths::kAsmr, Driver::kPatience);
      game.WaitFor("UICreature");
      break;
  }
  game.Wait(1);
  measuring = true;
  while (!enough()) game.Step();
  measuring = false;
}

// Plays the mode's levels by taps, one after another, until it has been enough, measuring from each level's start to
// its end.
void PlayModeLevels(Driver& game, Mode mode, const std::function<bool()>& enough, bool& measuring) {
  switch (mode) {
    case Mode::Screw: {
      StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(2);
      game.Wait(1.5);
      game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
      measuring = true;
      game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
      // The short first levels follow one another; each victory's button leads to the next. Levels 3 to 9 at least, so
      // that builds whose levels take a few frames more or fewer are measured over the same levels.
      constexpr int kLastScrewLevel = 9;
      for (int level = 3; level <= kLastScrewLevel || !enough(); ++level) {
        game.WaitUntil("screw level " + std::to_string(level), [&] { return PlayingScrewLevel() == level; });
        PastScrewNotices(game);
        const auto survey = levels::screw::SurveyFile(level, ScrewScripts::LoadLevelData(level), 0);
        if (!survey.solution) throw DriveError(fmt::format("screw level {} has no solution", level));
        const ScrewReplay play = TapScrews(game, *survey.solution);
        if (!play.won) throw DriveError(fmt::format("screw level {}: {}", level, play.failure));
        game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
      }
      break;
    }
    case Mode::TripleMatch:
      TMatchLobby::Enter(game, 12);
      while (!enough()) {
        measuring = true;
        TMatchLobby::StartALevel(game);
        if (!TMatchLobby::WinAndReturn(game)) throw DriveError("a 3D level was not won");
        measuring = false;
      }
      break;
    case Mode::Care:
      for (int level = 1; !enough(); ++level) {
        if (!FetchAsmrLevel(game, level)) throw DriveError(fmt::format("care level {} could not be fetched", level));
        measuring = true;
        const AsmrReplay play = PlayAsmrLevel(game, level);
        measuring = false;
        if (!play.finished) throw DriveError(fmt::format("care level {}: {}", level, play.failure));
        game.Tap("UIGameSuccess/BtQuit", Driver::kPatience);
        game.WaitUntil("the way home", [] { return SceneFsm::Instance().IsInHome(); });
      }
      break;
  }
  measuring = false;
}

// Frames of each mode's lobby (the second argument 0) and levels (1), drawn: the screw game (0), the 3D game (1) and
// the care levels (2). The budget is 4 ms at the 99th percentile. The app starts once in a process: run one pair of
// arguments at a time.
void ModeFrames(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  Engine::Instance().Reset();
  for (auto _ : state) {
    // The care levels' content comes from the server.
    Session session(true, mode != Mode::Care);
    bool measuring = false;
    FrameTimes times(session.Game(), measuring);
    const auto enough = [&] { return times.Count() >= kFramesToMeasure; };
    try {
      if (state.range(1) == 0) {
        SitInModeLobby(session.Game(), mode, enough, measuring);
      } else {
        PlayModeLevels(session.Game(), mode, enough, measuring);
      }
    } catch (const DriveError& error) {
      return state.SkipWithError(error.what());
    }
    times.Report(state);
  }
  Engine::Instance().Reset();
}
BENCHMARK(ModeFrames)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);

// The same frames in the game's own window, as a player on a software renderer has them (WindowFrames), in wall time
// from each frame's start to the end of its swap: the modes as ModeFrames has them, the tile game (3), and a 3D level
// looked at as it rests, without a tap (the second argument 2), a new player's tile home under the first guide that
// it shows, untouched (3, 3), the care home under its own first guide, reached by following the tile home's (2, 3),
// the tile home under its guide to choose a game, the guides before it followed by taps (3, 4), and the tile home under
// its guide to play Level 1, which follows the first visit to the care home (3, 5). The process's time
// a frame, against that of a frame of one textured quad over the
// window in the same run (`quads`), is at most 0.2 for the 3D level at rest, 0.5 for each home and 1.5 for a level
// played; with four renderer threads (LP_NUM_THREADS=4), every one's p99 is within 12 ms and no frame over 16. A row
// fails where it passes one of them. The app starts once in a process: run one pair of arguments at a time.
void ModeFramesInWindow(benchmark::State& state) {
  constexpr int kFramesInWindow = 600;
  constexpr int kTile = 3;
  constexpr double kRestSeconds = 4;
  const int mode = static_cast<int>(state.range(0));
  const int place = static_cast<int>(state.range(1));
  constexpr int kGuided = 3, kChoosingAGame = 4, kPlaying = 5;
  const bool led = place == kChoosingAGame || place == kPlaying;
  const bool guided = place == kGuided || led;
  if (place == 2 && mode != static_cast<int>(Mode::TripleMatch)) return state.SkipWithError("only a 3D level rests");
  if (place == kGuided && mode != kTile && mode != static_cast<int>(Mode::Care)) {
    return state.SkipWithError("only the tile and care homes are measured with their guides");
  }
  if (led && mode != kTile) return state.SkipWithError("only the tile home guides to a game and to play");
  const WindowLimits limits{.quads = place == 2 ? 0.2 : place == 0 || guided ? 0.5 : 1.5};
  Engine::Instance().Reset();
  WindowFrames frames;
  for (auto _ : state) {
    Session session(true, mode != static_cast<int>(Mode::Care), true, guided);
    bool measuring = false;
    frames.Follow(session.Game(), measuring);
    const auto enough = [&] { return frames.Count() >= kFramesInWindow; };
    try {
      if (guided) {
        session.Game().WaitFor("UIGuideNPC");
        // The tile home's first guide leads to the care home, where the care home's own shows over its Play button.
        if (mode != kTile && !FollowGuide(session.Game())) throw DriveError("the tile home showed no guide");
        // The care home's and the room's guides come between, and lead back to the tile home.
        const auto* const wanted = place == kPlaying ? "GUIDE_60" : "GUIDE_57";
        constexpr int kMostBefore = 12;
        for (int before = 0; led; ++before) {
          session.Game().WaitUntil("a guide", [&] { return SeesGuide(session.Game()); }, 60);
          if (GuideSubSystem::Instance().Current()->guideId == wanted) break;
          if (before == kMostBefore || !FollowGuide(session.Game())) {
            throw DriveError(fmt::format("no guide {}", wanted));
          }
        }
        session.Game().Wait(1);
        measuring = true;
        while (!enough()) session.Game().Step();
      } else if (mode == kTile && place == 0) {
        measuring = true;
        session.SpendTimeInLobby(enough);
      } else if (mode == kTile) {
        for (int level = 0; !enough(); ++level) {
          session.PlayLevel(kLevels[level % std::size(kLevels)], [&](bool inLevel) { measuring = inLevel; });
        }
      } else if (place == 0) {
        SitInModeLobby(session.Game(), static_cast<Mode>(mode), enough, measuring);
      } else if (place == 1) {
        PlayModeLevels(session.Game(), static_cast<Mode>(mode), enough, measuring);
      } else {
        TMatchLobby::Enter(session.Game(), 12);
        TMatchLobby::StartALevel(session.Game());
        session.Game().Wait(kRestSeconds);
        measuring = true;
        while (!enough()) session.Game().Step();
      }
    } catch (const DriveError& error) {
      return state.SkipWithError(error.what());
    }
    measuring = false;
    frames.Report(state, limits);
  }
  Engine::Instance().Reset();
}
BENCHMARK(ModeFramesInWindow)
    ->Args({1, 2})
    ->Args({3, 3})
    ->Args({2, 3})
    ->Args({3, 4})
    ->Args({3, 5})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The frame that ModeFramesInWindow's rows are weighed against (`quads`), as a row of its own: one textured quad over
// the whole window, drawn and swapped, in the process's processor time a frame (`quad_cpu_ms`, the median of its
// frames), so that the quad's own figure can be read beside the machine's load, which moves it.
void QuadFrameInWindow(benchmark::State& state) {
  constexpr int kQuadFrames = 600;
  Engine::Instance().Reset();
  WindowFrames frames;
  for (auto _ : state) state.counters["quad_cpu_ms"] = WindowFrames::QuadFrameMs(kQuadFrames);
  Engine::Instance().Reset();
}
BENCHMARK(QuadFrameInWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Game time against wall time over the lobby and two levels, with no display. The aim is 100 times faster than real
// time.
void PlayWithNoDisplay(benchmark::State& state) {
  Engine::Instance().Reset();
  for (auto _ : state) {
    Session session(false);
    int frames = 0;
    session.Game().AfterEachFrame([&] { ++frames; });
    const double wallBefore = WallSeconds();
    const double cpuBefore = ProcessCpuSeconds();

    session.SpendTimeInLobby([&] { return frames >= 1200; });
    for (const int level : {2, 3}) session.PlayLevel(level, [](bool) {});

    const double wall = WallSeconds() - wallBefore;
    const double gameSeconds = frames * Driver::kFrameSeconds;
    state.counters["game_seconds"] = gameSeconds;
    state.counters["times_real_time"] = gameSeconds / wall;
    state.counters["times_cpu_time"] = gameSeconds / (ProcessCpuSeconds() - cpuBefore);
  }
  Engine::Instance().Reset();
}
BENCHMARK(PlayWithNoDisplay)->Iterations(1)->Unit(benchmark::kSecond);

// The software renderer's cost of a whole frame, against that of one full-screen picture blended over the screen.
class Overdraw {
 public:
  Overdraw()
      : _picture(Texture::FromBitmap("Layer", Bitmap(Screen::Width(), Screen::Height(), {90, 160, 220, 128}))),
        _screen(Screen::Width(), Screen::Height()) {}

  // Wall time, since the renderer's threads share the work; both alternate, so that a busy machine slows both alike.
  void Measure(int times) {
    // The same frame each time, drawn whole rather than left as it was.
    Rendering::SetDrawsOnlyChanges(false);
    for (int i = 0; i < times; ++i) {
      _layer.push_back(Timed([this] { DrawLayer(); }));
      _frame.push_back(Timed([] { Rendering::DrawToTexture(); }));
    }
    Rendering::SetDrawsOnlyChanges(true);
  }

  double LayerMs() { return Median(_layer); }
  double FrameMs() { return Median(_frame); }

 private:
  static double Timed(const std::function<void()>& draw) {
    glFinish();
    const double start = WallSeconds();
    draw();
    glFinish();
    return (WallSeconds() - start) * 1e3;
  }

  static double Median(std::vector<double>& times) {
    std::ranges::nth_element(times, times.begin() + times.size() / 2);
    return times[times.size() / 2];
  }

  void DrawLayer() {
    constexpr Rect kWholeClipSpace{-1, -1, 2, 2};
    constexpr Rect kWholeTexture{0, 0, 1, 1};
    GpuDevice& device = GpuDevice::Instance();
    _list.Begin(Mat4(1), Screen::Width(), Screen::Height());
    _list.SetMaterial(Material::Shared("Default").get());
    _list.AddQuad(_picture.get(), kWholeClipSpace, kWholeTexture, Color::White());
    device.SetTarget(&_screen);
    device.Draw(_list);
    device.FinishTarget();
  }

  TexturePtr _picture;
  RenderTexture _screen;
  DrawList _list;
  std::vector<double> _layer;
  std::vector<double> _frame;
};

// At 768 x 1366, the lobby and then a level. The budget is 6 layers for each.
void WholeFrameVersusBlendedLayer(benchmark::State& state) {
  constexpr int kTimes = 60;
  Engine::Instance().Reset();
  for (auto _ : state) {
    Session session(true);
    if (Screen::Width() != 768 || Screen::Height() != 1366) state.SkipWithError("the screen is not 768 x 1366");
    session.Game().Wait(2);
    Overdraw lobby;
    lobby.Measure(kTimes);

    EnterLevel(session.Game(), 12);
    WaitForBoard(session.Game());
    Overdraw level;
    level.Measure(kTimes);

    state.counters["layer_ms"] = lobby.LayerMs();
    state.counters["lobby_ms"] = lobby.FrameMs();
    state.counters["level_ms"] = level.FrameMs();
    state.counters["lobby_layers"] = lobby.FrameMs() / lobby.LayerMs();
    state.counters["level_layers"] = level.FrameMs() / level.LayerMs();
  }
  Engine::Instance().Reset();
}
BENCHMARK(WholeFrameVersusBlendedLayer)->Iterations(1)->Unit(benchmark::kSecond);

// The memory of the game is measured in a process of its own, this program run again for one job, against that of a
// process that opens only the graphics context and the screen's target, as the game does, and draws an empty frame.
// The job writes its peak resident size, in kilobytes, and the most that the device held for textures after a frame,
// in bytes, to a file: a child's own figure from wait4 also counts the parent's memory from before the exec.
constexpr const char* kJobVariable = "VELMORA_BENCH_MEMORY_JOB";
constexpr const char* kAnswerVariable = "VELMORA_BENCH_MEMORY_FILE";

// The mode whose lobby and levels a job visits after the tile lobby, if any.
std::optional<Mode> ModeOfJob(const std::string& job) {
  if (job == "screw") return Mode::Screw;
  if (job == "3d") return Mode::TripleMatch;
  if (job == "care") return Mode::Care;
  return std::nullopt;
}

std::string PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::to_string(std::stol(line.substr(line.find_first_of("0123456789"))));
  return "";
}

void MemoryJob(benchmark::State& state, const std::string& job) {
  size_t mostPictureBytes = 0;
  for (auto _ : state) {
    if (job == "bare") {
      Screen::SetSize(768, 1366);
      Rendering::DrawToTexture();
      glFinish();
      continue;
    }
    const auto mode = ModeOfJob(job);
    Session session(true, mode != Mode::Care);
    int frames = 0;
    session.Game().AfterEachFrame([&] {
      ++frames;
      mostPictureBytes = std::max(mostPictureBytes, GpuDevice::PictureBytes());
    });
    session.SpendTimeInLobby([&] { return frames >= 600; });
    if (job == "level") session.PlayLevel(12, [](bool) {});
    if (!mode) continue;
    // The mode's levels, entered through its lobby.
    bool measuring = false;
    PlayModeLevels(session.Game(), *mode, [&] { return frames >= 2400; }, measuring);
  }
  mostPictureBytes = std::max(mostPictureBytes, GpuDevice::PictureBytes());
  std::ofstream(std::getenv(kAnswerVariable)) << PeakResidentKilobytes() << ' ' << mostPictureBytes;
}

[[maybe_unused]] const bool kJobRegistered = [] {
  const char* job = std::getenv(kJobVariable);
  if (job) benchmark::RegisterBenchmark("MemoryJob", MemoryJob, std::string(job))->Iterations(1);
  return job != nullptr;
}();

// The largest resident size that a job reached and the most that the device held for textures, in megabytes; -1 for
// both if it failed.
struct JobMemory {
  double residentMB = -1;
  double picturesMB = -1;
};

JobMemory MemoryOf(const std::string& job) {
  const fs::path answer = fs::temp_directory_path() / fmt::format("velmora-memory-{}-{}", job, getpid());
  std::vector<std::string> variables{fmt::format("{}={}", kJobVariable, job),
                                     fmt::format("{}={}", kAnswerVariable, answer.string())};
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  std::string program = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--benchmark_filter=^MemoryJob/";
  char* arguments[] = {program.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments, environment.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (failed) return {};

  int status = 0;
  const bool finished = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const auto written = Files::TryRead(answer);
  fs::remove(answer);
  std::istringstream figures(written.value_or(""));
  double kilobytes = 0, pictureBytes = 0;
  if (!finished || !(figures >> kilobytes >> pictureBytes)) return {};
  return {kilobytes / 1024, pictureBytes / (1024 * 1024)};
}

double PeakMegabytesOf(const std::string& job) { return MemoryOf(job).residentMB; }

// The peak resident size in the lobby and in a level, above that of a bare graphics context. The limit is 150 MB: the
// row fails, naming what passes it, where one does.
void MemoryAboveBareContext(benchmark::State& state) {
  constexpr double kLimitMB = 150;
  for (auto _ : state) {
    const double bare = PeakMegabytesOf("bare");
    const double lobby = PeakMegabytesOf("lobby");
    const double level = PeakMegabytesOf("level");
    if (bare < 0 || lobby < 0 || level < 0) return state.SkipWithError("a job failed");
    state.counters["bare_MB"] = bare;
    state.counters["lobby_above_MB"] = lobby - bare;
    state.counters["level_above_MB"] = level - bare;
    std::vector<std::string> over;
    if (lobby - bare > kLimitMB) over.push_back(fmt::format("the lobby {:.1f} MB", lobby - bare));
    if (level - bare > kLimitMB) over.push_back(fmt::format("the level {:.1f} MB", level - bare));
    if (!over.empty()) {
      return state.SkipWithError(
          fmt::format("over {} MB above the bare context of {:.1f} MB: {}", kLimitMB, bare, fmt::join(over, ", "))
              .c_str());
    }
  }
}
BENCHMARK(MemoryAboveBareContext)->Iterations(1)->Unit(benchmark::kSecond);

// The same in every mode: the tile lobby, then the mode's levels, entered through its lobby where it has one (`tile`:
// tile level 12), and the most that the device held for textures in each (`pictures_MB`). The limit is 150 MB above
// the bare context in every mode: the row fails, naming the modes over it, where one passes it.
void ModeMemoryAboveBareContext(benchmark::State& state) {
  constexpr double kLimitMB = 150;
  for (auto _ : state) {
    const double bare = PeakMegabytesOf("bare");
    if (bare < 0) return state.SkipWithError("the bare context failed");
    state.counters["bare_MB"] = bare;
    std::vector<std::string> over;
    for (const auto& [job, mode] :
         {std::pair{"level", "tile"}, std::pair{"screw", "screw"}, std::pair{"3d", "3d"}, std::pair{"care", "care"}}) {
      const JobMemory memory = MemoryOf(job);
      if (memory.residentMB < 0) return state.SkipWithError(fmt::format("the {} job failed", mode).c_str());
      const double above = memory.residentMB - bare;
      state.counters[fmt::format("{}_above_MB", mode)] = above;
      state.counters[fmt::format("{}_pictures_MB", mode)] = memory.picturesMB;
      if (above > kLimitMB) over.push_back(fmt::format("{} {:.1f} MB", mode, above));
    }
    if (!over.empty()) {
      return state.SkipWithError(
          fmt::format("over {} MB above the bare context of {:.1f} MB: {}", kLimitMB, bare, fmt::join(over, ", "))
              .c_str());
    }
  }
}
BENCHMARK(ModeMemoryAboveBareContext)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velmora

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>

#include "bench/started_game.h"
#include "bench/thread_clock.h"
#include "drive/driver.h"
#include "drive/item_pile.h"
#include "drive/tm_play.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/timing/time.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "pack/models/model.h"
#include "pack/packer.h"

namespace velmora {
namespace {

constexpr int kItems = 150;
// As many kinds as a level holds, and every kind there is.
constexpr int kKinds = 24;
constexpr int kEveryKind = 72;

// The level's scene with its settled pile, on its board and lawn, at the design size. The level's camera covers the
// whole screen, so the lobby's main camera rests.
Ref<Camera> OpenPile(int kinds = kKinds) {
  Screen::SetSize(768, 1366);
  if (const Ref<Node> main = Scene::Find("MainCamera")) main->SetActive(false);
  const Ref<Node> scene = ItemPile::OpenScene();
  MatchEnvSystemTM::FitBoard(*scene);
  MatchEnvSystemTM::ShowLawn(*scene);
  ItemPile::Drop(*scene, kItems, 9, [] { Engine::Instance().Step(); }, kinds);
  return scene->Child<Camera>("TMatchCamera");
}

// All that the main thread does for a frame of the resting pile but the graphics device's share: the frame's hooks and
// physics, and gathering what the cameras draw.
void PileFrameOnTheMainThread(benchmark::State& state) {
  StartedGame game("pile-frame");
  OpenPile(static_cast<int>(state.range(0)));
  const auto awake = [] {
    return std::ranges::count_if(Scene::FindAll<Rigidbody>(), [](const auto& body) { return !body->IsSleeping(); });
  };
  int frames = 0;
  for (; awake() > 0 && frames < 1200; ++frames) Engine::Instance().Step();
  state.counters["frames_to_rest"] = frames;
  state.counters["awake"] = static_cast<double>(awake());
  SolidPass solids;
  DrawList flat;
  for ([[maybe_unused]] auto iteration : state) {
    Engine::Instance().Step();
    for (Camera* each : Camera::All()) {
      solids.Collect(*each);
      Rendering::Collect(each, flat);
    }
  }
  Rendering::Screenshot();
  state.counters["draw_calls"] = Rendering::LastFrameStats().drawCalls;
  state.counters["triangles"] = Rendering::LastFrameStats().triangles;
  // The items' kinds and the scene's own.
  std::set<const SolidMesh*> meshes;
  for (const Ref<SolidRenderer>& renderer : Scene::FindAll<SolidRenderer>()) meshes.insert(renderer->Mesh().get());
  state.counters["meshes"] = static_cast<double>(meshes.size());
}
BENCHMARK(PileFrameOnTheMainThread)->Arg(kKinds)->Arg(kEveryKind)->Unit(benchmark::kMicrosecond);

// The processor time of the whole process, on every thread, the renderer's own among them.
double ProcessMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The same frame drawn whole by the software renderer, one after another, as a window shows them; with the argument 1,
// the scene alone without its items, which shows how much of the frame the items' pixels take.
void DrawPile(benchmark::State& state) {
  StartedGame game("pile-drawing");
  OpenPile();
  if (state.range(0) == 1) {
    for (const Ref<SolidRenderer>& renderer : Scene::FindAll<SolidRenderer>()) {
      if (renderer->Get<Rigidbody>()) renderer->SetEnabled(false);
    }
  }
  // The same frame each time, drawn whole rather than left as it was.
  Rendering::SetDrawsOnlyChanges(false);
  Rendering::Screenshot();
  const double start = ProcessMilliseconds();
  double mainMs = 0;
  for ([[maybe_unused]] auto iteration : state) {
    const double before = ThreadCpuSeconds();
    Rendering::DrawToTexture();
    mainMs += (ThreadCpuSeconds() - before) * 1e3;
  }
  // Waits for the last frame.
  Rendering::Screenshot();
  state.counters["process_cpu_ms"] = (ProcessMilliseconds() - start) / static_cast<double>(state.iterations());
  // The game's own thread's share: what the frame leaves of its budget for everything else.
  state.counters["main_cpu_ms"] = mainMs / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = Rendering::LastFrameStats().drawCalls;
  Rendering::SetDrawsOnlyChanges(true);
}
BENCHMARK(DrawPile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame drawn whole by the software renderer, and read back.
void PhotographPile(benchmark::State& state) {
  StartedGame game("pile-picture");
  OpenPile();
  Rendering::SetDrawsOnlyChanges(false);
  Rendering::Screenshot();
  for ([[maybe_unused]] auto iteration : state) benchmark::DoNotOptimize(Rendering::Screenshot());
  state.counters["draw_calls"] = Rendering::LastFrameStats().drawCalls;
  Rendering::SetDrawsOnlyChanges(true);
}
BENCHMARK(PhotographPile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One fixed step of the real pile just after it was shown, while it still settles.
void SettlingPileStep(benchmark::State& state) {
  StartedGame game("pile-step");
  OpenPile();
  for ([[maybe_unused]] auto iteration : state) Physics::Simulate(0.016f);
  // The same for the same run: a change to the world that should not alter it shows here if it does.
  double poses = 0;
  for (const Ref<Rigidbody>& body : Scene::FindAll<Rigidbody>()) {
    const Vec3 p = body->GetNode()->Position();
    poses += std::abs(p.x) + std::abs(p.y) + std::abs(p.z);
  }
  state.counters["pose_sum"] = poses;
}
BENCHMARK(SettlingPileStep)->Unit(benchmark::kMillisecond)->Iterations(60);

std::vector<pack::SourceFile> ModelSources() {
  std::vector<pack::SourceFile> files;
  const std::filesystem::path folder = Files::ProgramFolder() / "../../../content/triplematch/Items";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".model") continue;
    files.push_back({.path = entry.path(),
                     .feature = "triplematch",
                     .folder = "Items",
                     .name = entry.path().stem().string(),
                     .extension = ".model",
                     .text = pack::ReadFile(entry.path())});
  }
  return files;
}

// What the packer does for one model: its mesh, hull and icon.
void CompileModel(const pack::SourceFile& file, const SolidLighting& lighting) {
  const pack::BuiltModel built = pack::BuildModel(pack::ReadModel(file));
  benchmark::DoNotOptimize(built.mesh->Encode());
  benchmark::DoNotOptimize(pack::DrawIcon(*built.mesh, 96, {0.92f, 1.12f}, lighting));
}

// Every item model, on the packer's threads.
void CompileAllModels(benchmark::State& state) {
  const std::vector<pack::SourceFile> files = ModelSources();
  const SolidLighting lighting;
  for ([[maybe_unused]] auto iteration : state) {
    pack::InParallel(files.size(), [&](size_t i) { CompileModel(files[i], lighting); });
  }
  state.counters["models"] = static_cast<double>(files.size());
}
BENCHMARK(CompileAllModels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The slowest single model, as after editing it.
void CompileOneModel(benchmark::State& state) {
  const std::vector<pack::SourceFile> files = ModelSources();
  const auto slowest = std::ranges::find(files, "mushroom", &pack::SourceFile::name);
  const SolidLighting lighting;
  for ([[maybe_unused]] auto iteration : state) CompileModel(*slowest, lighting);
}
BENCHMARK(CompileOneModel)->Unit(benchmark::kMillisecond);

// A layout of 150 items: three targets and seven other kinds, fifteen of each.
RowPtr<Rc::LayoutRc> LargestLayout() {
  auto layout = std::make_shared<Rc::LayoutRc>();
  layout->Id = 1;
  layout->LevelType = 1;
  layout->LevelTimes = 600;
  layout->NormalItemId.emplace();
  layout->NormalItemCnt.emplace();
  for (const auto& item : TMatchConfigManager::Instance().ItemRcList()) {
    if (item->Forbid) continue;
    if (layout->TargetItemId.size() < 3) {
      layout->TargetItemId.push_back(item->Id);
      layout->TargetItemCnt.push_back(15);
    } else if (layout->NormalItemId->size() < 7) {
      layout->NormalItemId->push_back(item->Id);
      layout->NormalItemCnt->push_back(15);
    }
  }
  return layout;
}

bool Playing() {
  const auto* state = MatchStateSystemTM::HasInstance() ? MatchStateSystemTM::Instance().CurrentState() : nullptr;
  return state && state->Types() == TcStateTypes::Play;
}

// The level's frames, as the mode's level state gives them.
void StepLevel(Driver& game, RcSystem& level) {
  level.Update(Time::DeltaTime());
  game.Step();
}

// Building a level of 150 items up to its first frame of play: its systems, the items dropped into the box and the
// ten frames of the pile's hidden settling.
void TMatchLevelBuild(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    FsmParsForRc enter;
    enter.level = 40;
    enter.LayoutRcCfg = LargestLayout();
    int frames = 0;
    double processMs = 0;
    for ([[maybe_unused]] auto iteration : state) {
      const double start = ProcessMilliseconds();
      RcSystem level;
      level.Enter(enter);
      for (frames = 0; !Playing() && frames < 600; ++frames) StepLevel(game, level);
      processMs += ProcessMilliseconds() - start;
      state.PauseTiming();
      level.Exit();
      game.Step();
      state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    // The processor time of every thread, the physics' helpers among them; the CPU column is the main thread's.
    state.counters["process_cpu_ms"] = processMs / static_cast<double>(state.iterations());
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMatchLevelBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A frame of that level, on the main thread's processor time: the level's systems, its input, physics and the frame's
// hooks. A plain player taps an item every half second of play, between the measured frames. With the argument 0,
// from the deal, the level's first frame: its items made, their fall and rest out of sight, then its play. With 1,
// from the first frame of play in which the pile lies asleep: the taps' share alone.
void TMatchPlayFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    FsmParsForRc enter;
    enter.level = 40;
    enter.LayoutRcCfg = LargestLayout();
    RcSystem level;
    level.Enter(enter);
    const bool fromTheDeal = state.range(0) == 0;
    const auto anyAwake = [] {
      return std::ranges::any_of(Scene::FindAll<Rigidbody>(), [](const auto& body) { return !body->IsSleeping(); });
    };
    if (!fromTheDeal) {
      while (!Playing()) StepLevel(game, level);
      int waited = 0;
      for (; anyAwake() && waited < 1200; ++waited) StepLevel(game, level);
      state.counters["frames_to_rest"] = waited;
    }
    int played = 0, taps = 0, awakeFrames = 0, framesToPlay = 0;
    double awakeBodies = 0;
    const auto next = [&] { StepLevel(game, level); };
    for ([[maybe_unused]] auto iteration : state) {
      if (!Playing()) {
        ++framesToPlay;
      } else if (++played % 30 == 0) {
        state.PauseTiming();
        taps += TMatchPlayer::TapBest({}, next);
        state.ResumeTiming();
      }
      StepLevel(game, level);
      state.PauseTiming();
      const auto awake =
          std::ranges::count_if(Scene::FindAll<Rigidbody>(), [](const auto& body) { return !body->IsSleeping(); });
      awakeFrames += awake > 0;
      awakeBodies += static_cast<double>(awake);
      state.ResumeTiming();
    }
    state.counters["taps"] = taps;
    // Of the frames measured, those before the level's play: the pile made, falling and resting unseen.
    if (fromTheDeal) state.counters["frames_to_play"] = framesToPlay;
    // The share of frames in which some item moved, and so the world stepped its contacts.
    state.counters["awake_share"] = static_cast<double>(awakeFrames) / static_cast<double>(state.iterations());
    // How many items are awake in a frame, on average: in play, those that a tap disturbed; before it, the pile.
    state.counters["awake_items"] = awakeBodies / static_cast<double>(state.iterations());
    level.Exit();
    game.Step();
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMatchPlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The first two seconds of play of levels 12 to 14, each frame drawn at 768 × 1366 as a player sees it: the pile just
// shown, come to rest out of sight. The counters are the game thread's processor time per frame, all of it and its
// drawing alone, and the whole process's and the wall time per frame with the wait for the frame before.
void TMatchFirstSecondsDrawn(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    Screen::SetSize(768, 1366);
    std::vector<double> frames, drawing;
    double processMs = 0, wallMs = 0;
    for ([[maybe_unused]] auto iteration : state) {
      for (int number = 12; number <= 14; ++number) {
        FsmParsForRc enter;
        enter.level = number;
        enter.LayoutRcCfg = RcModel().ChooseLayout(number);
        RcSystem level;
        level.Enter(enter);
        while (!Playing()) {
          StepLevel(game, level);
          Rendering::DrawToTexture();
        }
        const double processStart = ProcessMilliseconds();
        const auto wallStart = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 120; ++frame) {
          const double start = ThreadCpuSeconds();
          StepLevel(game, level);
          const double drawn = ThreadCpuSeconds();
          Rendering::DrawToTexture();
          const double end = ThreadCpuSeconds();
          frames.push_back((end - start) * 1e3);
          drawing.push_back((end - drawn) * 1e3);
        }
        processMs += ProcessMilliseconds() - processStart;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        level.Exit();
        game.Step();
      }
    }
    const auto share = [](std::vector<double> values, double fraction) {
      std::ranges::sort(values);
      const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
      return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
    };
    const auto count = static_cast<double>(frames.size());
    state.counters["p50_ms"] = share(frames, 0.5);
    state.counters["p99_ms"] = share(frames, 0.99);
    state.counters["max_ms"] = share(frames, 1);
    state.counters["drawing_p50_ms"] = share(drawing, 0.5);
    state.counters["drawing_p99_ms"] = share(drawing, 0.99);
    state.counters["process_cpu_ms"] = processMs / count;
    state.counters["wall_ms"] = wallMs / count;
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMatchFirstSecondsDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

// Drawing a level past the designed ones from the tables, with nothing stored for it.
void TMatchGenerateLevel(benchmark::State& state) {
  Engine::Instance().Reset();
  {
    Driver game{{.server = false}};
    game.StartInterface();
    Random::Seed(1);
    int level = 31;
    for ([[maybe_unused]] auto iteration : state) {
      state.PauseTiming();
      if (++level > 100) level = 31;
      for (const std::string& key : Preferences::Keys()) {
        if (key.starts_with("TMacthCache") || key.starts_with("TMatchCache")) Preferences::DeleteKey(key);
      }
      RcModel model;
      state.ResumeTiming();
      benchmark::DoNotOptimize(model.GetDynamicCfg(level));
    }
  }
  Engine::Instance().Reset();
}
BENCHMARK(TMatchGenerateLevel)->Unit(benchmark::kMicrosecond)->Iterations(700);

}  // namespace
}  // namespace velmora

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "engine/core/files.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "main/wiring.h"
#include "pack/steps/steps.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A data folder of its own, and the game's content put back afterwards.
class Sandbox {
 public:
  Sandbox() {
    WireGame();
    // Read once for the whole run, so it must be the game's own and not a sandbox's.
    AssetConfigController::Instance();
    Clock::UseManual();
    Engine::Instance().Reset();
    Files::SetDataFolder(_root / "data");
  }

  ~Sandbox() {
    Engine::Instance().Reset();
    Assets::SetContentFolder(Files::ContentFolder());
    fs::remove_all(_root);
  }

  // From the checkout that holds the build folder.
  void CopyGameSources() {
    fs::create_directories(_root);
    fs::copy(Files::ProgramFolder() / "../../../content", _root / "source", fs::copy_options::recursive);
  }

  void Pack(int nodes) {
    pack::WriteFile(_root / "source/bench/Bench/dot.svg", "<svg size='8'/>");
    pack::WriteFile(_root / "source/bench/Bench/Window.xml", fmt::format(R"(
      <Node repeat="{}" name="Row{{n}}" size="* 80" at="0 {{i*80}}">
        <Node repeat="2" with="Image" sprite="dot" color="#FFD24A"/>
        <Node with="Text" text="={{n}}" fontSize="30" size="200 60"/>
      </Node>)",
                                                                         nodes / 4));
    pack::Packer packer({_root / "source", _root / "out", _root / "cache"});
    pack::PackAll(packer);
    if (!packer.Errors().empty()) throw std::runtime_error(*packer.Errors().begin());
  }

  void InstallBenchWindow() {
    Pack(200);
    Assets::SetContentFolder(_root / "out");
    FilePathTools::CopyFile(_root / "out/assetpack/bench.ab", FilePathTools::GetBundleLoadPath("bench.ab"));
  }

 private:
  fs::path _root = fs::temp_directory_path() / fmt::format("velmora-bench-assets-{}", getpid());
};

void CachedLoad(benchmark::State& state) {
  Sandbox sandbox;
  sandbox.InstallBenchWindow();
  for (auto _ : state) benchmark::DoNotOptimize(ResourcesManager::Instance().LoadResource<Layout>("Bench/Window"));
}
BENCHMARK(CachedLoad)->Iterations(1'000'000);

// An atlas of the game's read again after a change of scene let it go, long after its bundle was closed: what the
// first window to show it then waits for, its pages still to reach the renderer. The lobby's common atlas, the
// largest; the rooms' shared one, the largest that the scenes let go; a mode's shop, a small one; and an activity's,
// which its entrance in the home reads again when it comes back on after the atlas was let go.
void AtlasReadAgain(benchmark::State& state, std::string_view atlas) {
  const Sandbox sandbox;
  const RoutineHandle check = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
  while (check) Engine::Instance().Step();
  ResourcesManager& resources = ResourcesManager::Instance();
  const std::string bundle = resources.GetNormalSpriteAtlasPath(atlas);
  size_t sprites = 0;
  for (auto _ : state) {
    SpriteAtlasPtr read = resources.LoadSpriteAtlasVariant(atlas);
    if (!read) return state.SkipWithError("no such atlas");
    sprites = read->Sprites().size();
    state.PauseTiming();
    // Let go of it untimed: its memory is freed here, not at the end of the timed part.
    read.reset();
    resources.UnloadSpriteAtlasImmediateVariant(atlas);
    resources.AssetBundleCache().Unload(bundle, true);
    state.ResumeTiming();
  }
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK_CAPTURE(AtlasReadAgain, CoomonAtlas, "CoomonAtlas")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AtlasReadAgain, RoomAtlas, "RoomAtlas")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AtlasReadAgain, SMShopAtlas, "SMShopAtlas")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AtlasReadAgain, levelrush, "levelrush")->Iterations(200)->Unit(benchmark::kMillisecond);

// The frame that first shows an atlas hands its pages to the renderer: the bytes read with the atlas, or, for pages
// that let them go at a clearing while nothing showed them, the atlas's file read again first.
void PagesShownFirst(benchmark::State& state, std::string_view atlas, bool letGo) {
  const Sandbox sandbox;
  const RoutineHandle check = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
  while (check) Engine::Instance().Step();
  GpuDevice::Instance();
  ResourcesManager& resources = ResourcesManager::Instance();
  size_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SpriteAtlasPtr read = resources.LoadSpriteAtlasVariant(atlas);
    if (!read) return state.SkipWithError("no such atlas");
    if (letGo && read->LetPagesGo() == 0) return state.SkipWithError("no page let go");
    pages = read->Pages().size();
    state.ResumeTiming();
    for (const TexturePtr& page : read->Pages()) Rendering::Prepare(*page);
    state.PauseTiming();
    read.reset();
    resources.UnloadSpriteAtlasImmediateVariant(atlas);
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
}
// Each atlas from held bytes and read again; the large one fewer times.
[[maybe_unused]] const bool kPagesShownFirst = [] {
  for (const auto& [atlas, iterations] : {std::pair{"CoomonAtlas", 50}, std::pair{"levelrush", 200}}) {
    for (const bool letGo : {false, true}) {
      const std::string name = std::string("PagesShownFirst/") + atlas + (letGo ? "/readAgain" : "/held");
      benchmark::RegisterBenchmark(name.c_str(), PagesShownFirst, std::string_view(atlas), letGo)
          ->Iterations(iterations)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

void InstantiateLayoutOf200Nodes(benchmark::State& state) {
  Sandbox sandbox;
  sandbox.InstallBenchWindow();
  const LayoutPtr layout = ResourcesManager::Instance().LoadResource<Layout>("Bench/Window");
  for (auto _ : state) {
    const Ref<Node> window = layout->Instantiate();
    state.PauseTiming();
    DestroyNow(window);
    Engine::Instance().Step();
    state.ResumeTiming();
  }
}
BENCHMARK(InstantiateLayoutOf200Nodes)->Iterations(200)->Unit(benchmark::kMillisecond);

void RepackAfterOneEditedLayout(benchmark::State& state) {
  Sandbox sandbox;
  sandbox.CopyGameSources();
  int nodes = 200;
  sandbox.Pack(nodes);
  for (auto _ : state) sandbox.Pack(nodes += 4);
}
BENCHMARK(RepackAfterOneEditedLayout)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void FirstRunExport(benchmark::State& state) {
  const Sandbox sandbox;
  for (auto _ : state) {
    const RoutineHandle check = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
    while (check) Engine::Instance().Step();
    state.PauseTiming();
    fs::remove_all(FilePathTools::DownLoadPath());
    state.ResumeTiming();
  }
}
BENCHMARK(FirstRunExport)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every later start's first step: the export found done, and each bundle that the version file names looked at for
// one that is missing, cut short or grown.
void LaterStartCheck(benchmark::State& state) {
  const Sandbox sandbox;
  const auto check = [] {
    const RoutineHandle running = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
    while (running) Engine::Instance().Step();
  };
  check();
  for (auto _ : state) check();
}
BENCHMARK(LaterStartCheck)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

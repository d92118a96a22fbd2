#include <benchmark/benchmark.h>

// The tester's tools: only a debug build has them.
#ifdef VELMORA_DEV

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "bench/thread_clock.h"
#include "debug/debug_panel.h"
#include "debug/debug_tools.h"
#include "drive/driver.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

std::filesystem::path DataFolder(std::string_view name) {
  return std::filesystem::temp_directory_path() / fmt::format("velmora-{}-bench-{}", name, getpid());
}

// The options panel opened over the lobby on its first category, to the end of the frame that shows it. The budget
// is 4 ms.
void OpenDebugPanel(benchmark::State& state) {
  const auto data = DataFolder("panel");
  Engine::Instance().Reset();
  {
    Driver game({.data = data, .offline = true, .tester = true});
    game.EnterLobby();
    const Ref<DebugPanel> panel = DebugPanel::Instance();
    // Its categories are made at the first opening.
    panel->Show();
    game.Step(2);
    panel->Hide();
    game.Step(2);
    for (auto _ : state) {
      panel->Show();
      Engine::Instance().Step();

      state.PauseTiming();
      if (!panel->Shown()) state.SkipWithError("the panel did not open");
      panel->Hide();
      Engine::Instance().Step();
      state.ResumeTiming();
    }
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(OpenDebugPanel)->Unit(benchmark::kMillisecond);

// What the overlays add to a frame of the lobby, in processor time: frames with them and without them, taken in turns.
// The budget is 0.2 ms.
void DebugOverlayFrame(benchmark::State& state) {
  constexpr int kFramesATurn = 60;
  const auto data = DataFolder("overlay");
  Engine::Instance().Reset();
  {
    Driver game({.data = data, .offline = true, .tester = true});
    game.EnterLobby();
    game.Wait(6);
    const Ref<Node> overlays = DebugTools::Overlay()->Child("Overlays");
    DrawList overlay, interface;
    // A frame as the window draws it: the interface's camera, and what lies over every camera.
    const auto frame = [&] {
      game.Step();
      Rendering::Collect(UIRoot::Instance().mUICamera, interface);
      Rendering::Collect(nullptr, overlay);
    };
    double with = 0, without = 0;
    int frames = 0;
    for (auto _ : state) {
      for (const bool shown : {true, false}) {
        overlays->SetActive(shown);
        frame();
        frame();
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < kFramesATurn; ++i) frame();
        (shown ? with : without) += ThreadCpuSeconds() - start;
      }
      frames += kFramesATurn;
    }
    state.counters["with_ms"] = with / frames * 1e3;
    state.counters["without_ms"] = without / frames * 1e3;
    state.counters["overlay_ms"] = (with - without) / frames * 1e3;
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(DebugOverlayFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

#endif

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "assets/version/version_manager.h"
#include "engine/core/files.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "main/wiring.h"
#include "ui/dialogs/notice.h"
#include "ui/interface.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// From the call to the end of the first frame, with the bundle loaded. The budget is 4 ms.
void OpenPopup(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / fmt::format("velmora-ui-bench-{}", getpid());
  Engine& engine = Engine::Instance();
  WireGame();
  Clock::UseManual();
  engine.Reset();
  Files::SetDataFolder(data);
  for (const auto exporting = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck()); exporting;)
    engine.Step();
  StartInterface("en");

  for (auto _ : state) {
    CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_NTWORKXNET_Content"), .HasCancelButton = true});
    engine.Step();

    state.PauseTiming();
    if (!UIManager::Instance().CloseWindow(UINameConst::UINotice)) state.SkipWithError("the notice did not open");
    engine.Step();
    state.ResumeTiming();
  }
  engine.Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(OpenPopup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

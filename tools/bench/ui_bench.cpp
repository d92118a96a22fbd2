#include <benchmark/benchmark.h>

#include "bench/started_game.h"
#include "engine/scene/engine.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// From the call to the end of the first frame, with the bundle loaded. The budget is 4 ms.
void OpenPopup(benchmark::State& state) {
  const StartedGame game("ui");
  for (auto _ : state) {
    CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_NTWORKXNET_Content"), .HasCancelButton = true});
    Engine::Instance().Step();

    state.PauseTiming();
    if (!UIManager::Instance().CloseWindow(UINameConst::UINotice)) state.SkipWithError("the notice did not open");
    Engine::Instance().Step();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenPopup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

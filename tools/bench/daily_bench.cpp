#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "drive/driver.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "storage/records/storage_m3_game.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

std::filesystem::path DataFolder(std::string_view name) {
  return std::filesystem::temp_directory_path() / fmt::format("velmora-{}-bench-{}", name, getpid());
}

// From the call to the end of the first frame: the month's 42 days and its picture, with a third of the days won.
// The budget is 4 ms once its bundles are loaded.
void OpenCalendar(benchmark::State& state) {
  const auto data = DataFolder("calendar");
  Engine::Instance().Reset();
  {
    Driver game({.data = data, .offline = true});
    game.StartInterface();
    Clock::Manual()->SetUtcNow(DateTime(2026, 7, 20, 10, 0, 0));
    for (int day = 1; day <= 10; ++day) DailyChallengeManager::Record().ChallengePassData().Set(20260700 + day, true);
    UIManager& windows = UIManager::Instance();
    windows.OpenWindow(UINameConst::UIDailyChallenge);
    game.Wait(1);
    windows.CloseWindow(UINameConst::UIDailyChallenge);
    game.Step(2);
    for (auto _ : state) {
      windows.OpenWindow(UINameConst::UIDailyChallenge);
      Engine::Instance().Step();

      state.PauseTiming();
      if (!windows.CloseWindow(UINameConst::UIDailyChallenge)) state.SkipWithError("the calendar did not open");
      Engine::Instance().Step();
      state.ResumeTiming();
    }
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(OpenCalendar)->Unit(benchmark::kMillisecond);

// A frame of the lobby with the album's first page shown, once its rows have come in. The budget is 1 ms of CPU.
void AlbumFrame(benchmark::State& state) {
  const auto data = DataFolder("album");
  Engine::Instance().Reset();
  {
    Driver game({.data = data, .offline = true});
    game.EnterLobby();
    LevelGroupSystem::Instance().SetProgressTo(40);
    UIHomeMainController::mainController->SwitchUI(UIType::Theme, false);
    game.Wait(2);
    for (auto _ : state) game.Step();
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
// The app starts once in a process, so the number of frames is not searched for.
BENCHMARK(AlbumFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

/*
 * Opens, closes and scrolls a window for the benchmarks, stepping the engine by hand so that each
 * frame falls inside or outside the timed span as chosen.
 */
#include "bench/window_bench.h"

#include "drive/activity_listing.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/scene/engine.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void ListForDays(std::string type, int openDays, int rewardDays, std::string config) {
  // 64 bits wide, since 25 days in milliseconds already pass a 32-bit int. With 7 open days and 3
  // reward days, the ends fall 7 and 10 days from now.
  constexpr int64_t kDay = 24 * 3'600'000;
  ListActivity({.id = "bench_1",
                .type = std::move(type),
                .startsIn = -kDay,
                .endsIn = openDays * kDay,
                .rewardsEndIn = (openDays + rewardDays) * kDay,
                .config = std::move(config)});
}

void BenchWindow::Open() const {
  open();
  Engine::Instance().Step();
}

void BenchWindow::Close() const {
  UIManager::Instance().CloseWindow(path);
  Engine::Instance().Step();
  Engine::Instance().Step();
}

bool BenchWindow::IsOpen() const { return static_cast<bool>(UIManager::Instance().GetOpenedWindowByPath(path)); }

void BenchWindow::TimeOpening(benchmark::State& state) const {
  Open();
  Close();
  for (auto _ : state) {
    Open();
    state.PauseTiming();
    // The check has to come before the close, and both run with the clock stopped.
    if (!IsOpen()) state.SkipWithError("no window");
    Close();
    state.ResumeTiming();
  }
}

void BenchWindow::TimeFlungFrames(benchmark::State& state, std::string_view listPath) const {
  constexpr float kStep = 0.02f;
  constexpr int kSettlingFrames = 90;
  Open();
  const Ref<ScrollView> list = UIManager::Instance().GetOpenedWindowByPath(path)->Child<ScrollView>(listPath);
  float position = 1, direction = -kStep;
  for (int frame = 0; frame < kSettlingFrames; ++frame) Engine::Instance().Step();
  for (auto _ : state) {
    position += direction;
    // At 0.02 a frame, a pass from 1 to 0 takes about 50 frames; turning at either end keeps the
    // list moving for any number of iterations.
    if (position <= 0 || position >= 1) direction = -direction;
    list->SetVerticalNormalizedPosition(position);
    Engine::Instance().Step();
  }
}

}  // namespace velmora

#include <benchmark/benchmark.h>

// The inspector is a tester's tool: only their build has it.
#ifdef VELMORA_DEV

#include <vector>

#include "debug/inspector/visualizers.h"

namespace velmora::ValueBrowser {
namespace {

// A repaint of the inspector over a list of 10,000 numbers with one range of 900 open, and in it one of 30: the layout
// pass and the repaint pass that a frame draws.
void InspectorOverTenThousand(benchmark::State& state) {
  std::vector<int> numbers(10000);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>(i * 7 % 10007);
  ImmediateGui gui;
  Inspector inspector;
  inspector.isFoldout["numbers"] = true;
  inspector.isFoldout["numbers[0~899]"] = true;
  inspector.isFoldout["numbers[0~29]"] = true;
  Vec2 scroll{0};
  const auto pass = [&](ImmediateGui& g) {
    GUITools::SetGui(&g);
    g.BeginScrollView(scroll);
    inspector.Inspect("numbers", "numbers", &numbers, &TypeOf<std::vector<int>>());
    g.EndScrollView();
    GUITools::SetGui(nullptr);
  };
  const GuiEvent repaint{.type = GuiEventType::Repaint};
  gui.Run(pass, repaint, {768, 1366});
  for (auto _ : state) gui.Run(pass, repaint, {768, 1366});
  state.counters["shapes"] = static_cast<double>(gui.DrawItems().size());
  GUIContainerTools::Cache().clear();
}
BENCHMARK(InspectorOverTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::ValueBrowser

#endif

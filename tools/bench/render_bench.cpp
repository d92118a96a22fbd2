#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/engine.h"
#include "engine/text/world_text.h"

namespace velmora {
namespace {

// 50 cells, each of ten sprites that alternate between two atlas pages, with an outlined text on top.
Ref<Camera> BuildCrowdedScreen() {
  constexpr int kColumns = 5, kRows = 10, kSpritesPerCell = 10;
  Engine::Instance().Reset();
  const auto camera = Node::Create()->Add<Camera>();
  camera->SetOrthographicSize(6.83f);
  camera->OwnNode().SetPosition({0, 0, -10});

  const auto page = [] { return Texture::FromBitmap("Page", Bitmap(1024, 1024, {200, 120, 40, 200})); };
  const SpritePtr sprites[] = {Sprite::FromRegion("A", page(), 0, 0, 64, 64),
                               Sprite::FromRegion("B", page(), 0, 0, 64, 64)};
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    const auto node = Node::Create();
    node->SetPosition({(cell % kColumns - 2) * 1.5f, (cell / kColumns - 4.5f) * 1.3f});
    for (int i = 0; i < kSpritesPerCell; ++i) {
      const auto sprite = Node::Create("Sprite", node)->Add<SpriteRenderer>();
      sprite->SetSprite(sprites[i % 2]);
      sprite->OwnNode().SetLocalPosition({i * 0.07f - 0.3f, i * 0.04f - 0.2f});
    }
    const auto text = node->Add<WorldText>();
    text->SetText(fmt::format("Level {}", cell));
    text->Style().size = 28;
    text->Paint().outlineWidth = 4;
  }
  return camera;
}

// Sorting, making vertices and batching: all of a frame's drawing but the graphics device's share.
void CollectCrowdedScreen(benchmark::State& state) {
  const Ref<Camera> camera = BuildCrowdedScreen();
  DrawList list;
  Rendering::Collect(camera, list);
  for ([[maybe_unused]] auto iteration : state) Rendering::Collect(camera, list);
  state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
  Engine::Instance().Reset();
}
BENCHMARK(CollectCrowdedScreen)->Unit(benchmark::kMicrosecond);

void PhotographCrowdedScreen(benchmark::State& state) {
  BuildCrowdedScreen();
  // The same frame each time, drawn whole rather than left as it was.
  Rendering::SetDrawsOnlyChanges(false);
  Rendering::Screenshot();
  for ([[maybe_unused]] auto iteration : state) benchmark::DoNotOptimize(Rendering::Screenshot());
  Rendering::SetDrawsOnlyChanges(true);
  Engine::Instance().Reset();
}
BENCHMARK(PhotographCrowdedScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void LayOutNewText(benchmark::State& state) {
  const TextStyle style{.shrinkToFit = true};
  int count = 0;
  for ([[maybe_unused]] auto iteration : state) {
    benchmark::DoNotOptimize(TextLayout(fmt::format("Collect {} more keys", ++count), style, {0, 0, 240, 50}));
  }
}
BENCHMARK(LayOutNewText)->Unit(benchmark::kMicrosecond);

// Japanese lines end between phrases where they can, and else as English lines do.
void LayOutNewJapaneseText(benchmark::State& state) {
  const TextStyle style{.shrinkToFit = true};
  int count = 0;
  for ([[maybe_unused]] auto iteration : state) {
    benchmark::DoNotOptimize(TextLayout(fmt::format("タイルを{}レベル遊ぶと解放", ++count), style, {0, 0, 240, 50}));
  }
}
BENCHMARK(LayOutNewJapaneseText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

/*
 * Times a crowded interface screen in two ways: updating and collecting its draw calls, and
 * finding what lies under a point. Both runs build the same screen untimed and reset the engine
 * afterwards, so neither leaves its nodes to the next. The screen does not change between
 * iterations, so the cost is that of a settled one.
 */
#include <benchmark/benchmark.h>

#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/input/event_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

template <class T>
Ref<T> Put(Node* parent, Vec2 at, Vec2 size) {
  const Ref<Node> node = Node::Create("Node", parent);
  node->GetRect()->SetSizeDelta(size);
  node->GetRect()->SetAnchoredPosition(at);
  return node->Add<T>();
}

// Fifty cells, each a sliced panel with a row of nine icons from a second atlas and an outlined label.
void BuildBusyScreen() {
  constexpr int kColumns = 5;
  constexpr int kRows = 10;
  constexpr int kIcons = 9;
  constexpr Vec2 kCell{150, 130};

  // Panel and icon come from separate textures, so a batch bound to one texture cannot hold both.
  const auto panel = Sprite::FromRegion("panel", std::make_shared<Texture>("kit", 256, 256), 0, 0, 64, 64);
  panel->border = Vec4(16);
  const auto icon = Sprite::FromRegion("icon", std::make_shared<Texture>("icons", 256, 256), 0, 0, 64, 64);

  Engine::Instance().Reset();
  const Ref<Node> root = Node::Create("Canvas");
  root->Add<Canvas>()->SetMode(CanvasMode::Overlay);
  // CanvasRaycast needs this; CanvasFrame only draws.
  root->Add<GraphicRaycaster>();
  for (int i = 0; i < kColumns * kRows; ++i) {
    // Centres the grid on the canvas: cell 0 gets (0, 0) - (2, 4.5), placed at (-300, -585), and
    // cell 49 gets (2, 4.5), placed at (300, 585).
    const Vec2 place = Vec2(i % kColumns, i / kColumns) - Vec2(kColumns - 1, kRows - 1) / 2.f;
    const Ref<Image> cell = Put<Image>(root, place * kCell, kCell - 10.f);
    cell->SetSprite(panel);
    const Ref<RowLayout> row = Put<RowLayout>(cell->GetNode(), {0, 30}, {140, 40});
    // Nine icons of 15 take 135 of the row's 140.
    for (int n = 0; n < kIcons; ++n) Put<Image>(row->GetNode(), Vec2(0), Vec2(15))->SetSprite(icon);
    const Ref<Text> label = Put<Text>(cell->GetNode(), {0, -20}, {140, 40});
    label->SetText("Level " + std::to_string(i));
    label->SetOutlineColor(Color::Black());
  }
  // The first layout happens here, outside the timing, and CanvasRaycast makes no other before it
  // casts.
  Canvas::UpdateAll();
}

// 500 images and 50 texts: laid out, and collected into draw calls.
void CanvasFrame(benchmark::State& state) {
  BuildBusyScreen();
  DrawList list;
  for (auto _ : state) {
    Canvas::UpdateAll();
    Rendering::Collect(nullptr, list);
  }
  state.counters["drawCalls"] = list.Batches().size();
  Engine::Instance().Reset();
}
BENCHMARK(CanvasFrame)->Unit(benchmark::kMillisecond);

void CanvasRaycast(benchmark::State& state) {
  BuildBusyScreen();
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastAll({380, 700}));
  Engine::Instance().Reset();
}
BENCHMARK(CanvasRaycast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

/*
 * Times the 3D physics on one scene: a closed box filled with falling items. Each benchmark builds
 * it with DropPile, which resets the engine first, then advances it by explicit calls to Simulate,
 * since automatic simulation is off. They differ in the state they time: a pile still falling, one
 * at rest, the settling itself, or rays cast into a settled pile. Each resets the engine at its
 * end, so that no nodes stay behind for the next.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/timing/clock.h"

namespace velmora {
namespace {

constexpr int kItems = 150;
constexpr float kStep = 0.016f;
constexpr float kHalfWidth = 3.2f, kHalfDepth = 4, kHeight = 8;

void Wall(Vec3 at, Vec3 size) {
  const Ref<Node> node = Node::Create("Wall");
  node->SetPosition(at);
  node->Add<BoxCollider>()->SetSize(size);
}

// A rounded lump of 40 points, about as many as an item's hull has.
std::vector<Vec3> Lump(float width, float height, float depth) {
  std::vector<Vec3> points;
  // Rings 0 and 4 are the poles, where the sine is zero or nearly so: their eight points fall
  // together, and the 40 points mark about 26 distinct places.
  for (int ring = 0; ring <= 4; ++ring) {
    const float polar = kPi * ring / 4;
    for (int i = 0; i < 8; ++i) {
      const float around = 2 * kPi * i / 8;
      points.push_back({width * std::sin(polar) * std::cos(around), height * std::cos(polar),
                        depth * std::sin(polar) * std::sin(around)});
    }
  }
  return points;
}

// The level's walled box with 150 items dropped into it, each on the items' layer.
void DropPile() {
  Clock::UseManual();
  Engine::Instance().Reset();
  Physics::SetAutoSimulation(false);
  // Each slab is 1 thick and centred half a unit outside the box, so its inner face lies on the
  // bound: the right wall, centred at x = 3.7, starts at 3.2. The extra 2 in the spans makes the
  // slabs overlap at the edges and leaves no gap.
  Wall({0, -0.5f, 0}, {2 * kHalfWidth + 2, 1, 2 * kHalfDepth + 2});
  Wall({0, kHeight + 0.5f, 0}, {2 * kHalfWidth + 2, 1, 2 * kHalfDepth + 2});
  Wall({-kHalfWidth - 0.5f, kHeight / 2, 0}, {1, kHeight, 2 * kHalfDepth + 2});
  Wall({kHalfWidth + 0.5f, kHeight / 2, 0}, {1, kHeight, 2 * kHalfDepth + 2});
  Wall({0, kHeight / 2, -kHalfDepth - 0.5f}, {2 * kHalfWidth + 2, kHeight, 1});
  Wall({0, kHeight / 2, kHalfDepth + 0.5f}, {2 * kHalfWidth + 2, kHeight, 1});
  // The fixed seed gives every call the same sequence of draws, so iterations and runs start from
  // the same layout. Adding or reordering a draw changes the pile, and with it the figures.
  RandomGenerator random(5);
  const int layer = NodeLayers::FromName("TMatchItem");
  for (int i = 0; i < kItems; ++i) {
    const Ref<Node> node = Node::Create("Item");
    node->SetLayer(layer);
    node->SetPosition({random.Range(-kHalfWidth + 0.5f, kHalfWidth - 0.5f), random.Range(0.75f, kHeight - 1),
                       random.Range(-kHalfDepth + 0.5f, kHalfDepth - 0.5f)});
    node->SetEulerAngles({random.Range(0.f, 360.f), random.Range(0.f, 360.f), 0});
    if (i % 4 == 0) {
      node->Add<BoxCollider>()->SetSize({0.7f, 0.5f, 0.6f});
    } else {
      node->Add<MeshCollider>()->SetPoints(Lump(0.3f + 0.1f * (i % 3), 0.3f, 0.35f));
    }
    node->Add<Rigidbody>();
  }
}

void Settle() {
  for (int i = 0; i < 100; ++i) Physics::Simulate(kStep);
}

void FallingItemsStep(benchmark::State& state) {
  for ([[maybe_unused]] auto iteration : state) {
    // A step changes the pile, so it is rebuilt untimed for each iteration, and what is timed is
    // always the 21st step after the drop.
    state.PauseTiming();
    DropPile();
    for (int i = 0; i < 20; ++i) Physics::Simulate(kStep);
    state.ResumeTiming();
    Physics::Simulate(kStep);
  }
  Engine::Instance().Reset();
}
BENCHMARK(FallingItemsStep)->Unit(benchmark::kMillisecond);

int Awake() {
  int awake = 0;
  for (const Ref<Rigidbody>& body : Scene::FindAll<Rigidbody>()) awake += body->IsSleeping() ? 0 : 1;
  return awake;
}

// Once the pile has come to rest.
void SettledItemsStep(benchmark::State& state) {
  DropPile();
  Settle();
  // Starts at 100 for the steps that Settle has run. A pile that never rests stops at 2000, and
  // the awake counter then shows how many bodies still moved.
  int steps = 100;
  for (; Awake() > 0 && steps < 2000; ++steps) Physics::Simulate(kStep);
  state.counters["steps_to_rest"] = steps;
  for ([[maybe_unused]] auto iteration : state) Physics::Simulate(kStep);
  state.counters["awake"] = Awake();
  Engine::Instance().Reset();
}
BENCHMARK(SettledItemsStep)->Unit(benchmark::kMillisecond);

// What a level does out of sight before it shows its pile: 100 steps from the drop.
void HiddenSettle(benchmark::State& state) {
  for ([[maybe_unused]] auto iteration : state) {
    state.PauseTiming();
    DropPile();
    state.ResumeTiming();
    Settle();
  }
  Engine::Instance().Reset();
}
BENCHMARK(HiddenSettle)->Unit(benchmark::kMillisecond);

void RaycastIntoThePile(benchmark::State& state) {
  DropPile();
  Settle();
  // The rays start at y = 20, above the ceiling, so the mask limits them to the items' layer.
  const uint32_t mask = NodeLayers::Mask({"TMatchItem"});
  float x = 0;
  for ([[maybe_unused]] auto iteration : state) {
    x = x > kHalfWidth ? -kHalfWidth : x + 0.01f;
    benchmark::DoNotOptimize(Physics::Raycast({x, 20, 0}, {0, -1, 0.3f}, 100, mask));
  }
  Engine::Instance().Reset();
}
BENCHMARK(RaycastIntoThePile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "engine/input/collider_2d.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"

namespace velmora {
namespace {

constexpr float kStep = 1.f / 60;
constexpr int kPanels = 60;
constexpr int kPanelLayers = 6;
constexpr int kFirstLayer = 17;
constexpr int kRopes = 20;
constexpr int kRopeLinks = 8;

void Pin(Node& body, Vec2 anchor, Ref<Rigidbody2D> to = nullptr) {
  const Ref<HingeJoint2D> joint = body.Add<HingeJoint2D>();
  joint->SetAnchor(anchor);
  if (to) joint->SetConnectedBody(std::move(to));
}

// A board of the screw game: an L-shaped outline, so that it is cut in pieces, on one of the panels' layers. The
// boards of a layer lie side by side, in two columns of five, as a level lays them out.
Ref<Node> Panel(RandomGenerator& random, int index) {
  const int slot = index / kPanelLayers;
  const Ref<Node> node = Node::Create("Panel");
  node->SetLayer(kFirstLayer + index % kPanelLayers);
  node->SetPosition({slot % 2 == 0 ? -2.25f : 2.25f, -4.4f + 2.2f * (slot / 2), 0});
  node->SetEulerAngles({0, 0, random.Range(-10.f, 10.f)});
  const float w = random.Range(1.f, 2.f), h = random.Range(0.6f, 1.f);
  node->Add<PolygonCollider2D>()->SetPath(0, {{-w, -h}, {w, -h}, {w, 0}, {0, 0}, {0, h}, {-w, h}});
  node->Add<Rigidbody2D>()->SetAngularDrag(0.05f);
  return node;
}

// A rope of links that hangs from a point of the world.
void Rope(RandomGenerator& random, int layer) {
  const Vec2 top(random.Range(-3.f, 3.f), random.Range(2.f, 6.f));
  Ref<Rigidbody2D> above;
  for (int link = 0; link < kRopeLinks; ++link) {
    const Ref<Node> node = Node::Create("Link");
    node->SetLayer(layer);
    node->SetPosition({top.x + 0.4f * link + 0.2f, top.y, 0});
    node->Add<BoxCollider2D>()->SetSize({0.4f, 0.1f});
    const Ref<Rigidbody2D> body = node->Add<Rigidbody2D>();
    body->SetMass(0.05f);
    Pin(*node, {-0.2f, 0}, above);
    above = body;
  }
}

// 60 panels held by 150 pins, a third of them by one pin only and so swinging, and 20 ropes of eight links.
void BuildBoard() {
  Clock::UseManual();
  Engine::Instance().Reset();
  Physics2D::SetAutoSimulation(false);
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, a != b);
  }
  const int ropeLayer = kFirstLayer + kPanelLayers;
  Physics2D::IgnoreLayerCollision(ropeLayer, ropeLayer);
  RandomGenerator random(21);
  for (int i = 0; i < kPanels; ++i) {
    const Ref<Node> panel = Panel(random, i);
    const int held = i % 3 == 0 ? 1 : i % 3 == 1 ? 3 : (i < 30 ? 4 : 3);
    for (int pin = 0; pin < held; ++pin) Pin(*panel, {random.Range(-0.8f, 0.8f), random.Range(-0.5f, 0.5f)});
  }
  for (int rope = 0; rope < kRopes; ++rope) Rope(random, ropeLayer);
}

// Steps of the first five seconds after the board is laid out, while its loose panels and ropes still swing.
void ScrewBoardStep(benchmark::State& state) {
  constexpr int kStepsOfABoard = 300;
  int steps = kStepsOfABoard;
  for ([[maybe_unused]] auto iteration : state) {
    if (steps++ == kStepsOfABoard) {
      state.PauseTiming();
      BuildBoard();
      for (int i = 0; i < 30; ++i) Physics2D::Simulate(kStep);
      steps = 0;
      state.ResumeTiming();
    }
    Physics2D::Simulate(kStep);
  }
  state.counters["bodies"] = Physics2D::BodyCount();
  Engine::Instance().Reset();
}
BENCHMARK(ScrewBoardStep)->Unit(benchmark::kMillisecond);

// A tap's question: which screws and panels lie under a finger's circle.
void OverlapUnderAFinger(benchmark::State& state) {
  BuildBoard();
  for (int i = 0; i < 30; ++i) Physics2D::Simulate(kStep);
  float x = -3;
  for ([[maybe_unused]] auto iteration : state) {
    x = x > 3 ? -3 : x + 0.01f;
    benchmark::DoNotOptimize(Physics2D::OverlapCircleAll({x, 0}, 0.3f));
  }
  Engine::Instance().Reset();
}
BENCHMARK(OverlapUnderAFinger)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

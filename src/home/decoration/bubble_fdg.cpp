/*
 * Spreads overlapping bubbles on a working copy of their positions. Step lets every pair push and
 * then moves the nodes, until little motion is left or the step limit is reached. Velocity carries
 * over between steps, while acceleration is gathered anew in each. The caller's nodes are only
 * read.
 */
#include "home/decoration/bubble_fdg.h"

#include <vector>

#include "engine/core/log.h"

namespace velmora::BubbleFDG {
namespace {

constexpr float kRepulsion = 900000;
constexpr float kDamping = 0.2f;
constexpr float kRestingEnergy = 0.1f;
constexpr float kMass = 3;
constexpr float kStepSeconds = 0.03f;
constexpr int kMostSteps = 50;

struct FDGNode {
  int id;
  float size;
  bool isPinned;
  Vec2 position;
  Vec2 velocity{0};
  Vec2 acceleration{0};
};

void Repel(FDGNode& a, FDGNode& b) {
  constexpr float kSoftening = 0.1f;
  const Vec2 apart = a.position - b.position;
  const float distance = Length(apart) + kSoftening;
  if ((a.size + b.size) * 0.5f < distance) return;
  const float share = a.isPinned || b.isPinned ? 1 : 0.5f;
  // Centres 99.9 apart count as 100 after softening, so two free bubbles of size 120 get a push of
  // 900000 / (0.5 * 100) = 18000.
  const Vec2 force = Normalized(apart) * kRepulsion / (share * distance);
  if (!a.isPinned) a.acceleration += force / kMass;
  if (!b.isPinned) b.acceleration -= force / kMass;
}

// Gives the kinetic energy that is left.
float Step(std::vector<FDGNode>& graph) {
  for (FDGNode& a : graph) {
    // Two different nodes meet twice in a step, as (a, b) and (b, a), and both visits add to the
    // acceleration.
    for (FDGNode& b : graph) Repel(a, b);
  }
  float energy = 0;
  for (FDGNode& node : graph) {
    node.velocity = (node.velocity + node.acceleration * kStepSeconds) * kDamping;
    node.acceleration = Vec2(0);
    node.position += node.velocity * kStepSeconds;
    energy += 0.5f * kMass * SqrLength(node.velocity);
  }
  return energy;
}

}  // namespace

void StartSimulatePos(std::span<const IFDGNode* const> nodes, const Action<int, Vec2>& onSetPosition) {
  EngineErrors::Contain("the bubble layout", [&] {
    std::vector<FDGNode> graph;
    for (const IFDGNode* node : nodes)
      graph.push_back({node->Id(), node->Size(), node->IsPin(), node->LocalPosition()});
    for (int step = 0; step < kMostSteps; ++step) {
      if (Step(graph) < kRestingEnergy) break;
    }
    for (const FDGNode& node : graph) {
      if (!node.isPinned) onSetPosition(node.id, node.position);
    }
  });
}

}  // namespace velmora::BubbleFDG

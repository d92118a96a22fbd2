#include "engine/physics/physics.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/workers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

constexpr float kStep = 0.016f;

// The points of a ball, as a model's hull gives them.
std::vector<Vec3> BallPoints(float radius) {
  std::vector<Vec3> points;
  for (int ring = 0; ring <= 6; ++ring) {
    const float polar = kPi * ring / 6;
    for (int i = 0; i < 8; ++i) {
      const float around = 2 * kPi * i / 8;
      points.push_back(radius *
                       Vec3(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)));
    }
  }
  return points;
}

class PhysicsTest : public EngineTest {
 protected:
  // A floor at y = 0 and four walls around x and z in [-kHalf, kHalf], up to a ceiling.
  static constexpr float kHalf = 3;
  static constexpr float kHeight = 8;

  void BuildBox() {
    Wall({0, -0.5f, 0}, {2 * kHalf + 2, 1, 2 * kHalf + 2});
    Wall({0, kHeight + 0.5f, 0}, {2 * kHalf + 2, 1, 2 * kHalf + 2});
    Wall({-kHalf - 0.5f, kHeight / 2, 0}, {1, kHeight, 2 * kHalf + 2});
    Wall({kHalf + 0.5f, kHeight / 2, 0}, {1, kHeight, 2 * kHalf + 2});
    Wall({0, kHeight / 2, -kHalf - 0.5f}, {2 * kHalf + 2, kHeight, 1});
    Wall({0, kHeight / 2, kHalf + 0.5f}, {2 * kHalf + 2, kHeight, 1});
  }

  static Ref<BoxCollider> Wall(Vec3 at, Vec3 size) {
    const Ref<Node> node = Node::Create("Wall");
    node->SetPosition(at);
    const Ref<BoxCollider> box = node->Add<BoxCollider>();
    box->SetSize(size);
    return box;
  }

  static Ref<Rigidbody> Box(Vec3 at, Vec3 size = Vec3(0.5f)) {
    const Ref<Node> node = Node::Create("Box");
    node->SetPosition(at);
    node->Add<BoxCollider>()->SetSize(size);
    return node->Add<Rigidbody>();
  }

  static Ref<Rigidbody> Ball(Vec3 at, float radius) {
    const Ref<Node> node = Node::Create("Ball");
    node->SetPosition(at);
    node->Add<MeshCollider>()->SetPoints(BallPoints(radius));
    return node->Add<Rigidbody>();
  }

  // Mixed items dropped at random spots of the box, as a level drops them.
  std::vector<Ref<Rigidbody>> Drop(int count, int64_t seed) {
    RandomGenerator random(seed);
    std::vector<Ref<Rigidbody>> items;
    for (int i = 0; i < count; ++i) {
      const Vec3 at{random.Range(-kHalf + 0.5f, kHalf - 0.5f), random.Range(1.f, kHeight - 1),
                    random.Range(-kHalf + 0.5f, kHalf - 0.5f)};
      items.push_back(i % 3 == 0 ? Box(at, {0.6f, 0.4f, 0.5f}) : Ball(at, i % 3 == 1 ? 0.3f : 0.4f));
      items.back()->OwnNode().SetEulerAngles({random.Range(0.f, 360.f), random.Range(0.f, 360.f), 0});
    }
    return items;
  }

  static void Settle(int steps) {
    for (int i = 0; i < steps; ++i) Physics::Simulate(kStep);
  }

  static std::vector<float> Poses(const std::vector<Ref<Rigidbody>>& items) {
    std::vector<float> poses;
    for (const Ref<Rigidbody>& item : items) {
      const Vec3 p = item->OwnNode().Position();
      const Quat q = item->OwnNode().Rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
  }
};

TEST_F(PhysicsTest, AFallingBoxComesToRestOnTheFloorAndSleeps) {
  Wall({0, -0.5f, 0}, {10, 1, 10});
  const Ref<Rigidbody> box = Box({0, 3, 0}, Vec3(1));
  StepSeconds(4);
  EXPECT_NEAR(box->OwnNode().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->Velocity().y, 0, 1e-3f);
  EXPECT_TRUE(box->IsSleeping());

  box->SetUseGravity(false);
  box->OwnNode().SetPosition({0, 2, 0});
  box->WakeUp();
  StepSeconds(1);
  EXPECT_NEAR(box->OwnNode().Position().y, 2, 1e-4f) << "without gravity it floats where code put it";
}

// A body that has landed sleeps once it has rested for the world's delay, 2 s unless set shorter.
TEST_F(PhysicsTest, ABodySleepsOnceItHasRestedForTheDelay) {
  for (const float delay : {2.f, 0.5f}) {
    Physics::SetSleepDelay(delay);
    Wall({0, -0.5f, 0}, {10, 1, 10});
    const Ref<Rigidbody> box = Box({0, 1, 0});
    // Down in under half a second; then awake for the delay, and asleep soon after.
    int steps = 0;
    while (!box->IsSleeping() && steps < 400) {
      Physics::Simulate(kStep);
      ++steps;
    }
    const float slept = static_cast<float>(steps) * kStep;
    EXPECT_GT(slept, delay) << delay;
    EXPECT_LT(slept, delay + 0.6f) << delay;
    EXPECT_NEAR(box->OwnNode().Position().y, 0.25f, 0.03f) << delay;
    for (const Ref<Node>& root : Scene::Roots()) root->DestroyNow();
    Step();
  }
}

// Hulls lie on the floor and on each other where their shapes meet, neither sunk in nor held apart.
TEST_F(PhysicsTest, HullsComeToRestWhereTheirShapesMeet) {
  const std::vector<Vec3> cube{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                               {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
  const auto hull = [](Vec3 at, std::vector<Vec3> points) {
    const Ref<Node> node = Node::Create("Hull");
    node->SetPosition(at);
    node->Add<MeshCollider>()->SetPoints(std::move(points));
    return node->Add<Rigidbody>();
  };
  Wall({0, -0.5f, 0}, {10, 1, 10});
  const Ref<Rigidbody> ball = Ball({-2, 2, 0}, 0.5f);
  const Ref<Rigidbody> lower = hull({2, 1, 0}, cube);
  const Ref<Rigidbody> upper = hull({2, 3, 0}, cube);
  StepSeconds(4);
  // Each hull's rounded margin of 1 cm lies outside its points.
  EXPECT_NEAR(ball->OwnNode().Position().y, 0.51f, 0.02f);
  EXPECT_NEAR(lower->OwnNode().Position().y, 0.51f, 0.02f);
  EXPECT_NEAR(upper->OwnNode().Position().y, 1.53f, 0.02f);
  for (const Ref<Rigidbody>& body : {ball, lower, upper}) EXPECT_TRUE(body->IsSleeping());
}

// Resting contacts are kept while nothing moves: a shelf lowered bit by bit still carries its box, and a shelf taken
// away no longer does.
TEST_F(PhysicsTest, AThingRestingOnAnotherFollowsItWhenItIsMoved) {
  Wall({0, -0.5f, 0}, {10, 1, 10});
  const Ref<BoxCollider> shelf = Wall({0, 2, 0}, {2, 0.2f, 2});
  const Ref<Rigidbody> box = Box({0, 2.4f, 0});
  StepSeconds(1);
  EXPECT_NEAR(box->OwnNode().Position().y, 2.35f, 0.02f);
  for (int i = 1; i <= 200; ++i) {
    shelf->OwnNode().SetPosition({0, 2 - 0.001f * static_cast<float>(i), 0});
    box->WakeUp();
    Physics::Simulate(kStep);
  }
  StepSeconds(0.5);
  EXPECT_NEAR(box->OwnNode().Position().y, 2.15f, 0.02f) << "on the lowered shelf";
  shelf->OwnNode().SetPosition({5, 1.8f, 0});
  box->WakeUp();
  StepSeconds(1.5);
  EXPECT_NEAR(box->OwnNode().Position().y, 0.25f, 0.03f) << "on the floor";
}

TEST_F(PhysicsTest, APileOfMixedItemsStaysInsideTheBoxAndApart) {
  BuildBox();
  const std::vector<Ref<Rigidbody>> items = Drop(150, 7);
  Physics::SetAutoSimulation(false);
  for (int frame = 0; frame < 10; ++frame) {
    Settle(10);
    Step();
  }
  std::vector<Vec3> balls;
  std::vector<float> radii;
  for (size_t i = 0; i < items.size(); ++i) {
    const Vec3 p = items[i]->OwnNode().Position();
    EXPECT_GT(p.y, 0.1f) << i;
    EXPECT_LT(p.y, kHeight) << i;
    EXPECT_LT(std::abs(p.x), kHalf - 0.15f) << i;
    EXPECT_LT(std::abs(p.z), kHalf - 0.15f) << i;
    if (i % 3 != 0) {
      balls.push_back(p);
      radii.push_back(i % 3 == 1 ? 0.3f : 0.4f);
    }
  }
  for (size_t a = 0; a < balls.size(); ++a) {
    for (size_t b = a + 1; b < balls.size(); ++b) {
      EXPECT_GT(glm::length(balls[a] - balls[b]), 0.9f * (radii[a] + radii[b])) << a << " and " << b << " overlap";
    }
  }
  // Out of sight the pile has landed: in a further frame nothing falls, and nearly everything lies still.
  const std::vector<float> before = Poses(items);
  Settle(10);
  const std::vector<float> after = Poses(items);
  int moving = 0;
  for (size_t i = 0; i < before.size(); i += 7) {
    const float moved =
        glm::length(Vec3(after[i], after[i + 1], after[i + 2]) - Vec3(before[i], before[i + 1], before[i + 2]));
    EXPECT_LT(moved, 0.5f) << i / 7;
    if (moved > 0.05f) ++moving;
  }
  EXPECT_LE(moving, 15);
}

// A resting heap stays asleep while something moves on one side of it: what lay on a body that left wakes and falls
// into its place, and a thing dropped on the heap lands on it; the rest of the heap never stirs.
TEST_F(PhysicsTest, OnlyWhatATakenOrDroppedThingDisturbsWakes) {
  Wall({0, -0.5f, 0}, {20, 1, 4});
  // Two stacks far apart on one floor, boxes of three, each touching the next.
  std::vector<Ref<Rigidbody>> left, right;
  for (int i = 0; i < 3; ++i) {
    left.push_back(Box({-4, 0.25f + 0.5f * static_cast<float>(i), 0}));
    right.push_back(Box({4, 0.25f + 0.5f * static_cast<float>(i), 0}));
  }
  // A row of boxes side by side joins them, so that every box touches the others through some chain.
  for (float x = -3.5f; x < 3.6f; x += 0.5f) Box({x, 0.25f, 0});
  StepSeconds(4);
  const auto allAsleep = [](const std::vector<Ref<Rigidbody>>& boxes) {
    return std::ranges::all_of(boxes, [](const Ref<Rigidbody>& box) { return box->IsSleeping(); });
  };
  ASSERT_TRUE(allAsleep(left) && allAsleep(right));
  const float rightTop = right[2]->OwnNode().Position().y;

  // A box dropped on the right stack lands on top of it; the left stack sleeps on.
  const Ref<Rigidbody> dropped = Box({4, 2.5f, 0});
  bool leftStayed = true;
  for (int i = 0; i < 190; ++i) {
    Physics::Simulate(kStep);
    leftStayed = leftStayed && allAsleep(left);
  }
  EXPECT_TRUE(leftStayed) << "the far stack woke";
  EXPECT_NEAR(dropped->OwnNode().Position().y, rightTop + 0.5f, 0.05f) << "it rests on the stack";
  EXPECT_NEAR(right[0]->OwnNode().Position().y, 0.25f, 0.02f);

  // The left stack's middle box is taken: the top one, which lay on it, wakes and falls onto the bottom one, which only
  // bore it and sleeps on until the top one lands.
  left[1]->OwnNode().Get<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(left[2]->IsSleeping());
  EXPECT_TRUE(left[0]->IsSleeping()) << "what lay beneath the box taken woke";
  for (int i = 0; i < 90; ++i) Physics::Simulate(kStep);
  EXPECT_NEAR(left[2]->OwnNode().Position().y, 0.75f, 0.03f) << "the top box fell into the gap";
  EXPECT_TRUE(right[0]->IsSleeping());
}

// A fast body's contacts of its next moment are the world's until its next step, not a pair's of things that overlap.
// Taken out between two steps, with what it was about to hit, neither is read once it is gone.
TEST_F(PhysicsTest, AFastBodyAndWhatItWasAboutToHitLeaveBetweenTwoSteps) {
  const Ref<BoxCollider> floor = Wall({0, -0.5f, 0}, {10, 1, 10});
  const Ref<Rigidbody> box = Box({0, 0.6f, 0});
  box->SetVelocity({0, -60, 0});
  Physics::Simulate(kStep);
  box->OwnNode().DestroyNow();
  floor->OwnNode().DestroyNow();
  EXPECT_EQ(Physics::ColliderCount(), 0);
}

// Things that lie near but apart are not tested again while they stay apart; once they close in, they meet. Here the
// boxes around two balls overlap long before the balls touch, and one ball drifts at the other or is set beside it.
TEST_F(PhysicsTest, ThingsThatLayApartMeetWhenTheyCloseIn) {
  struct Case {
    const char* name;
    Vec3 drift;   // the second ball's speed
    bool placed;  // moved by code next to the first instead
  };
  for (const Case& test : {Case{"drifting", {-0.3f, 0, -0.3f}, false}, Case{"placed", {0, 0, 0}, true}}) {
    const Ref<Rigidbody> still = Ball({0, 2, 0}, 0.5f);
    const Ref<Rigidbody> coming = Ball({0.8f, 2, 0.8f}, 0.5f);
    for (const Ref<Rigidbody>& ball : {still, coming}) ball->SetUseGravity(false);
    Settle(5);
    coming->SetVelocity(test.drift);
    if (test.placed) coming->OwnNode().SetPosition({0.6f, 2, 0.6f});
    Settle(100);
    const Vec3 apart = coming->OwnNode().Position() - still->OwnNode().Position();
    EXPECT_GT(glm::length(apart), 0.95f) << test.name << ": they passed into each other";
    EXPECT_GT(glm::length(still->OwnNode().Position() - Vec3(0, 2, 0)), 0.05f) << test.name << ": it was not struck";
    for (const Ref<Node>& root : Scene::Roots()) root->DestroyNow();
    Step();
  }
}

TEST_F(PhysicsTest, TwoRunsFromOneSeedEndInIdenticalPoses) {
  std::vector<float> runs[2];
  for (std::vector<float>& run : runs) {
    BuildBox();
    const std::vector<Ref<Rigidbody>> items = Drop(60, 42);
    StepSeconds(2);
    run = Poses(items);
    for (const Ref<Node>& root : Scene::Roots()) root->DestroyNow();
    Step();
    EXPECT_EQ(Physics::ColliderCount(), 0);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// The contact tests of a step run on the helper threads: a large pile must fall exactly as on one thread.
TEST_F(PhysicsTest, APileFallsAlikeOnOneThreadAndOnSeveral) {
  const int helpers = Workers::Helpers();
  std::vector<float> runs[2];
  for (const int run : {0, 1}) {
    Workers::SetHelpers(run * 3);
    BuildBox();
    const std::vector<Ref<Rigidbody>> items = Drop(150, 7);
    StepSeconds(2);
    runs[run] = Poses(items);
    for (const Ref<Node>& root : Scene::Roots()) root->DestroyNow();
    Step();
  }
  Workers::SetHelpers(helpers);
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(PhysicsTest, WithoutAutomaticStepsOnlySimulateMovesTheWorld) {
  Wall({0, -0.5f, 0}, {10, 1, 10});
  const Ref<Rigidbody> box = Box({0, 5, 0});
  Physics::SetAutoSimulation(false);
  StepSeconds(1);
  EXPECT_EQ(box->OwnNode().Position().y, 5);
  Physics::Simulate(0.5f);
  EXPECT_LT(box->OwnNode().Position().y, 5);
  Physics::SetAutoSimulation(true);
  StepSeconds(3);
  EXPECT_NEAR(box->OwnNode().Position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, ARayFindsTheNearestColliderOnItsLayers) {
  const int items = NodeLayers::FromName("TMatchItem");
  EXPECT_EQ(NodeLayers::FromName("TMatchItem"), items);
  EXPECT_EQ(NodeLayers::NameOf(items), "TMatchItem");
  EXPECT_EQ(NodeLayers::FromName("UI"), 5);
  const uint32_t mask = NodeLayers::Mask({"TMatchItem"});

  const Ref<BoxCollider> floor = Wall({0, -0.5f, 0}, {10, 1, 10});
  const Ref<Rigidbody> low = Box({0, 0.25f, 0});
  const Ref<Rigidbody> high = Box({0.1f, 2, 0});
  const Ref<Rigidbody> other = Box({3, 0.25f, 0});
  for (const Ref<Rigidbody>& item : {low, high, other}) item->OwnNode().SetLayer(items);
  Physics::SetAutoSimulation(false);

  std::optional<Physics::RaycastHit> hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, mask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, high);
  EXPECT_NEAR(hit->point.y, 2.25f, 0.02f);
  EXPECT_NEAR(hit->distance, 7.75f, 0.02f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5, mask)) << "too short";
  ASSERT_TRUE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, 100));
  EXPECT_EQ(Physics::Raycast({4, 10, 0}, {0, -1, 0}, 100)->collider, floor) << "the floor is on Default";
  EXPECT_FALSE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, 100, mask));

  high->Get<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, mask));
  EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, mask)->rigidbody, low) << "a disabled collider is gone";
  low->OwnNode().SetPosition({-2, 0.25f, 0});
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, mask)) << "a body moved by code is found where it went";
  EXPECT_EQ(Physics::Raycast({-2, 10, 0}, {0, -1, 0}, 100, mask)->rigidbody, low);
  other->OwnNode().SetLayer(0);
  EXPECT_FALSE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 100, mask)) << "a layer changed after entering";
}

TEST_F(PhysicsTest, PushesActByTheirMode) {
  Physics::SetGravity({0, 0, 0});
  Physics::SetAutoSimulation(false);
  const Ref<Rigidbody> light = Box({0, 0, 0}), heavy = Box({5, 0, 0});
  heavy->SetMass(4);
  const struct {
    ForceMode mode;
    float lightSpeed, heavySpeed;
  } cases[] = {
      {ForceMode::Force, 10 * kStep, 2.5f * kStep},
      {ForceMode::Acceleration, 10 * kStep, 10 * kStep},
      {ForceMode::Impulse, 10, 2.5f},
      {ForceMode::VelocityChange, 10, 10},
  };
  for (const auto& [mode, lightSpeed, heavySpeed] : cases) {
    for (const Ref<Rigidbody>& body : {light, heavy}) {
      body->SetVelocity({0, 0, 0});
      body->AddForce({0, 10, 0}, mode);
    }
    Physics::Simulate(kStep);
    EXPECT_NEAR(light->Velocity().y, lightSpeed, 1e-3f) << EnumName(mode);
    EXPECT_NEAR(heavy->Velocity().y, heavySpeed, 1e-3f) << EnumName(mode);
  }
  light->SetVelocity({0, 0, 0});
  light->SetAngularVelocity({0, 0, 0});
  light->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
  Physics::Simulate(kStep);
  EXPECT_NEAR(light->AngularVelocity().y, 1, 0.02f);
  light->Sleep();
  EXPECT_TRUE(light->IsSleeping());
  EXPECT_EQ(light->AngularVelocity(), Vec3(0));
}

TEST_F(PhysicsTest, AnExplosionFallsOffOverItsRadius) {
  Physics::SetGravity({0, 0, 0});
  Physics::SetAutoSimulation(false);
  const Ref<Rigidbody> near = Box({0.25f, 0, 0}), far = Box({0, 0, 0.75f}), outside = Box({-2, 0, 0});
  for (const Ref<Rigidbody>& body : {near, far, outside})
    body->AddExplosionForce(100, {0, 0, 0}, 1, 0, ForceMode::Impulse);
  Physics::Simulate(kStep);
  EXPECT_NEAR(near->Velocity().x, 75, 0.5f);
  EXPECT_NEAR(far->Velocity().z, 25, 0.5f);
  EXPECT_EQ(outside->Velocity(), Vec3(0));
}

}  // namespace
}  // namespace velmora

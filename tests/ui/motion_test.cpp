/*
 * Runs eases, node motions, time-driven values and UI states, then reads what they left on the
 * node. A motion is a routine handed to StartGlobalRoutine, and its handle turns false once the
 * routine has ended. The tests therefore step the engine first and check the handle or the node
 * afterwards.
 */
#include "engine/canvas/image.h"
#include "engine/timing/time.h"
#include "support/engine_test.h"
#include "ui/motion/motions.h"
#include "ui/motion/ui_state.h"

namespace velmora {
namespace {

using namespace Framework::Motion::Motions;
using Framework::Motion::EaseType;

// An ease need not end on exactly 1: ExpoOut gives 1 - 2^-10 = 0.999023. The values -1 and 20 are
// expected to act as a straight line, 0.25 for 0.25.
TEST(MotionEases, PassThroughTheirKnownValues) {
  const struct {
    EaseType type;
    float atQuarter, atEnd;
  } cases[] = {
      {EaseType::QuadOut, 0.4375f, 1},
      {EaseType::CubeInOut, 0.0625f, 1},
      {EaseType::BackInOut, -0.043849f, 1},
      {EaseType::ExpoOut, 0.823223f, 0.999023f},
      {EaseType::SineIn, 0.076120f, 1},
      {EaseType::ElasticOut, 0.911612f, 1.000488f},
      {EaseType::ElasticInOut, -0.007812f, 1.000244f},
      {EaseType::Snap, 0, 1},
      {EaseType{-1}, 0.25f, 1},
      {EaseType{20}, 0.25f, 1},
  };
  for (const auto& [type, atQuarter, atEnd] : cases) {
    const auto ease = Framework::Motion::Ease::FromType(type);
    EXPECT_NEAR(ease(0.25f), atQuarter, 1e-6) << static_cast<int>(type);
    EXPECT_NEAR(ease(1), atEnd, 1e-6) << static_cast<int>(type);
  }
}

class Motion : public EngineTest {
 protected:
  Motion() { Step(); }

  Ref<Node> node = Node::Create();
};

TEST_F(Motion, EndsExactlyOnItsTargetWhateverTheEase) {
  const RoutineHandle moving = StartGlobalRoutine(MoveTo(node, {100, 0, 0}, 0.5f, EaseType::ExpoOut));
  // No step has run yet, so the move must already advance inside StartGlobalRoutine.
  EXPECT_GT(node->LocalPosition().x, 0);
  EXPECT_TRUE(StepUntil([&] { return !moving; }, 0.6));
  // The ease alone would stop at 99.9023, so the motion has to set the target itself when its time
  // is up.
  EXPECT_EQ(node->LocalPosition(), Vec3(100, 0, 0));

  StartGlobalRoutine(ScaleTo(node, Vec3(2), 0));
  EXPECT_EQ(node->LocalScale(), Vec3(2));
}

TEST_F(Motion, FollowsAMovingNodeAndEndsQuietlyWhenItsTargetGoes) {
  const Ref<Node> goal = Node::Create();
  StartGlobalRoutine(MoveToTransform(node, goal, 0.2f));
  // The goal moves after the start, so a position read just once at the start would miss it.
  goal->SetPosition(Vec3(3, 4, 0));
  StepSeconds(0.3);
  EXPECT_EQ(node->Position(), Vec3(3, 4, 0));

  const RoutineHandle returning = StartGlobalRoutine(MoveFrom(node, {9, 9, 0}, 5));
  // The move had 5 seconds to run; losing its node must end it within two steps.
  DestroyNow(node);
  Step(2);
  EXPECT_FALSE(returning);
}

TEST_F(Motion, OnlyUnscaledOnesRunWhileTimeStands) {
  Time::SetTimeScale(0);
  Step();
  const RoutineHandle waiting = StartGlobalRoutine(Framework::Motion::Motions::Wait(0.1f)),
                      shaking = StartGlobalRoutine(Shake(node, 5, 0.1f));
  EXPECT_NE(node->LocalPosition(), Vec3(0));
  StepSeconds(0.2);
  EXPECT_TRUE(waiting);
  EXPECT_FALSE(shaking);
  EXPECT_EQ(node->LocalPosition(), Vec3(0));
}

TEST_F(Motion, LoopsAndWavesFollowTheGamesTime) {
  StepSeconds(3 - Time::Now());
  // At time 3 with period 2, 3 / 2 + 0.25 = 1.75, whose fraction 0.75 gives 7.5 going up and 2.5
  // going down. The tolerance allows 0.02 seconds of overshoot.
  EXPECT_NEAR(Loop(2, 0.f, 10.f, 0.25f), 7.5, 0.1);
  EXPECT_NEAR(Loop(2, 10.f, 0.f, 0.25f), 2.5, 0.1);
  // Three quarters through a period of 4, the sine is at its lowest, so the wave is at its lower
  // bound.
  EXPECT_NEAR(Wave(4, 0.f, 2.f), 0, 0.01);
}

TEST_F(Motion, AStateAppliesItsListsInOrderAndAGroupSwitchesItsMembers) {
  const auto icon = Node::Create("Icon", node)->Add<Image>();
  const auto lock = Node::Create("Lock", node);
  const auto state = node->Add<UIState>();
  const auto group = node->Add<UIStateGroup>();
  NodeContext context(node);
  // Red and the hidden Lock both come from the second list named done. Nodes called Gone do not
  // exist, and those entries must not stop the others.
  FieldsOf<UIState>().SetFromText(state.Get(), "states",
                                  "[done] enable Lock  [done] image Icon color=#FF0000; enable Icon enable=false;"
                                  "enable Lock enable=false; pos Gone scale=2",
                                  context);
  FieldsOf<UIStateGroup>().SetFromText(group.Get(), "states", "[won] . done; Gone done", context);

  EXPECT_TRUE(group->SetGroup("won"));
  EXPECT_FALSE(group->SetGroup("lost"));
  EXPECT_EQ(group->currentGroup, "won");
  EXPECT_FALSE(lock->ActiveSelf());
  EXPECT_TRUE(icon->OwnNode().ActiveSelf());
  EXPECT_EQ(icon->GetColor(), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace velmora

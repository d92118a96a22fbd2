/*
 * Moves nodes and a camera by a clock that the tests pass in, starting at 1000. A tween counts
 * from the manager's last update and runs evenly, so each expected value is a plain fraction of
 * the way.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "modes/asmr/runtime/tween_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using ASMR::TweenManager;

class AsmrTweens : public EngineTest {
 protected:
  Ref<Node> node = Node::Create("Moved");
  TweenManager tweens{1000};
};

TEST_F(AsmrTweens, AMoveStartsWhereTheNodeIsForAZeroStartAndElseFromItsStart) {
  node->SetPosition({1, 1, 0});
  // The zero vector stands for "from where the node is": half way from 1 to 3 is 2, where a real
  // start at 0 would give 1.5.
  tweens.MoveTo(*node, Vec3(0), {3, 1, 0}, 1000);
  tweens.Update(1500);
  EXPECT_FLOAT_EQ(node->Position().x, 2);

  const Ref<Node> other = Node::Create("Other");
  tweens.MoveTo(*other, {-2, 0, 0}, {2, 0, 0}, 400);
  // No update has run: a given start is applied as the move is made.
  EXPECT_FLOAT_EQ(other->Position().x, -2);
}

TEST_F(AsmrTweens, TweensStartAtTheLastTickAndEndExactlyOnTheirAim) {
  int completions = 0;
  tweens.Update(2000);
  tweens.MoveTo(*node, Vec3(0), {4, 0, 0}, 1000, [&] { ++completions; });
  tweens.Update(2500);
  EXPECT_FLOAT_EQ(node->Position().x, 2);
  tweens.Update(3000);
  // An update past the end must neither overshoot nor complete the move a second time.
  tweens.Update(4000);
  EXPECT_EQ(node->Position(), Vec3(4, 0, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(AsmrTweens, AZeroLengthMoveArrivesAtItsFirstUpdateAndAStoppedOneNeverCompletes) {
  int completions = 0;
  tweens.MoveTo(*node, Vec3(0), {5, 0, 0}, 0, [&] { ++completions; });
  // Adds 10 instead of 1, so a completion of the stopped move could not pass for the other's.
  auto stopped = tweens.LocalMoveTo(*node, Vec3(0), {9, 0, 0}, 1000, [&] { completions += 10; });
  tweens.Update(1000);
  EXPECT_EQ(completions, 1);
  stopped->Stop();
  const float where = node->LocalPosition().x;
  tweens.Update(5000);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, where);
  EXPECT_EQ(completions, 1);
}

TEST_F(AsmrTweens, ABackAndForthMoveTurnsAtEachEnd) {
  // The length is that of one leg: out by 2000, half way back at 2500, home at 3000.
  tweens.MoveToCycle(*node, {0, 0, 0}, {2, 0, 0}, 1000);
  tweens.Update(2000);
  EXPECT_FLOAT_EQ(node->Position().x, 2);
  tweens.Update(2500);
  EXPECT_FLOAT_EQ(node->Position().x, 1);
  tweens.Update(3000);
  EXPECT_FLOAT_EQ(node->Position().x, 0);
}

TEST_F(AsmrTweens, ATweenMadeDuringATickIsFirstUpdatedAtTheNext) {
  int checks = 0;
  int inner = 0;
  tweens.UpdateCheck([&] {
    // Only the first check adds the inner one, so its count stays exact.
    if (checks++ == 0) tweens.UpdateCheck([&] { ++inner; });
  });
  tweens.Update(1100);
  EXPECT_EQ(inner, 0);
  tweens.Update(1200);
  EXPECT_EQ(inner, 1);
}

TEST_F(AsmrTweens, TheCameraSizeFollowsTheLevelClockAndAStoppedManagerFreezes) {
  const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
  camera->SetOrthographicSize(4);
  tweens.CameraSizeChange(*camera, 6, 1000);
  tweens.Update(1500);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
  tweens.Stop();
  // By 3000 a running change would have reached 6.
  tweens.Update(3000);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
}

}  // namespace
}  // namespace velmora

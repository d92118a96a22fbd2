#pragma once

#include <gtest/gtest.h>

#include <string>

#include "drive/driver.h"
#include "engine/canvas/button.h"
#include "engine/scene/node.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

// Walks a three-step lesson and checks that, at every step, the tip of its finger and the tail of its bubble stand
// over the copy of the step's target that the lesson lifts above its dimmer. The finger's picture points up: its tip
// is near the top of the picture, in the picture's own frame, however the lesson turns it.
inline void ExpectEveryLessonStepPointsAtItsTarget(Driver& game, const Ref<Node>& lesson) {
  ASSERT_TRUE(lesson && lesson->ActiveInHierarchy());
  for (int step = 1; step <= 3; ++step) {
    const Ref<Node> shown = lesson->Find("e_GuideTempPar/GuideCopy");
    ASSERT_TRUE(shown) << "step " << step;
    const Rect target = shown->GetRect()->WorldRect();
    const Ref<Node> finger = lesson->Child("e_GuildHead");
    const Vec3 tip = finger->TransformPoint({0, finger->GetRect()->Height() * 0.4f, 0});
    EXPECT_TRUE(target.Contains(Vec2(tip.x, tip.y)))
        << "step " << step << ": the tip at " << tip.x << "," << tip.y << " beside " << target.XMin() << ".."
        << target.XMax() << " x " << target.YMin() << ".." << target.YMax();
    const Ref<Node> tail = lesson->Find("e_Guide" + std::to_string(step) + "/Tail");
    ASSERT_TRUE(tail) << "step " << step;
    const float under = tail->GetRect()->WorldRect().Center().x;
    EXPECT_TRUE(under >= target.XMin() && under <= target.XMax()) << "step " << step << ": the tail at " << under;
    lesson->Child<Button>("e_GuideBtn")->Click();
    game.Wait(1);
  }
  EXPECT_FALSE(lesson->ActiveInHierarchy());
}

}  // namespace velmora

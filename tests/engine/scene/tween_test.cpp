/*
 * Tests here start tweens on a node, move the engine on by chosen steps, then check the node's x,
 * a count of callbacks or the order of letters left in `trace`. The larger ones are tables whose
 * rows hold a closure that starts one tween, and a loop puts the node back and steps each row
 * through the same times. A tween outlives its closure, so it must end or be killed before the
 * next row begins.
 */
#include "engine/tweens/tween.h"

#include "engine/timing/time.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class TweenTest : public EngineTest {
 protected:
  static constexpr float kNear = 1e-3f;

  float X() const { return node->LocalPosition().x; }
  // Linear, so that expected positions are plain shares of the way: Slide(10, 1) from 0 stands at
  // 2.5 after a quarter of a second.
  Tween Slide(float to, float seconds) const { return Tweens::LocalMoveX(node, to, seconds).SetEase(Ease::Linear); }
  Action<> Mark(char mark) {
    return [this, mark] { trace += mark; };
  }

  Ref<Node> node = Node::Create();
  std::string trace;
};

TEST_F(TweenTest, SettingsShapeTheMotion) {
  const struct {
    const char* name;
    std::function<void()> start;
    // Worked from x = 2: "from" runs 10 to 2 in two seconds, so a quarter of the way is 8; "speed"
    // reads 4 as units a second, so half a second adds 2; "incremental" starts its second loop at
    // 10, and a quarter of 8 more gives 12.
    float afterHalfASecond, atTheEnd;
  } cases[] = {
      {"default ease", [&] { Tweens::LocalMoveX(node, 10, 1); }, 8, 10},
      {"delay", [&] { Slide(10, 1).SetDelay(0.25f); }, 4, 10},
      {"relative", [&] { Slide(10, 1).SetRelative(); }, 7, 12},
      {"from", [&] { Slide(10, 2).From(); }, 8, 2},
      {"speed", [&] { Slide(10, 4).SetSpeedBased(); }, 4, 10},
      {"yoyo", [&] { Slide(10, 0.4f).SetLoops(2, LoopType::Yoyo); }, 8, 2},
      {"incremental", [&] { Slide(10, 0.4f).SetLoops(2, LoopType::Incremental); }, 12, 18},
      {"path", [&] { Tweens::LocalPath(node, {{3, 0, 0}, {10, 0, 0}}, 1).SetEase(Ease::Linear); }, 6, 10},
      {"curved path",
       [&] { Tweens::LocalPath(node, {{3, 0, 0}, {10, 0, 0}}, 1, PathType::CatmullRom).SetEase(Ease::Linear); }, 6, 10},
      {"punch", [&] { Tweens::PunchPosition(node, {4, 0}, 1, 2); }, 6, 2},
      {"looped sequence", [&] { Tweens::Sequence().Append(Slide(4, 0.2f)).Append(Slide(0, 0.2f)).SetLoops(2); }, 3, 0},
      {"yoyo sequence",
       [&] { Tweens::Sequence().Append(Slide(4, 0.2f)).Append(Slide(0, 0.2f)).SetLoops(2, LoopType::Yoyo); }, 2, 2},
  };
  for (const auto& [name, start, afterHalfASecond, atTheEnd] : cases) {
    node->SetLocalPosition({2, 0});
    start();
    StepSeconds(0.5);
    EXPECT_NEAR(X(), afterHalfASecond, kNear) << name;
    // The longest rows, "from" and "speed", take two seconds, so 2.5 in all outlast every row.
    StepSeconds(2);
    EXPECT_EQ(X(), atTheEnd) << name;
    EXPECT_EQ(Tweens::ActiveCount(), 0) << name;
  }
}

// As after the program stood still for hours: one unscaled step of thousands of loops.
TEST_F(TweenTest, AStepOverManyLoopsCallsBackOnlyForTheLastAndKeepsThePhase) {
  // 7200 whole one-second loops and a quarter of the next: 2.5 of 10 units, and for the
  // incremental row 7200 * 10 + 2.5.
  constexpr double kStandStill = 2 * 3600 + 0.25;
  int calls = 0;
  const Action<> count = [&] { ++calls; };
  const struct {
    const char* name;
    std::function<void()> start;
    float x;
  } cases[] = {
      {"delayed call", [&] { Tweens::DelayedCall(1, count).SetLoops(-1); }, 0},
      {"restart", [&] { Slide(10, 1).SetUnscaled().SetLoops(-1).OnStepComplete(count); }, 2.5f},
      {"yoyo", [&] { Slide(10, 1).SetUnscaled().SetLoops(-1, LoopType::Yoyo).OnStepComplete(count); }, 2.5f},
      {"incremental", [&] { Slide(10, 1).SetUnscaled().SetLoops(-1, LoopType::Incremental).OnStepComplete(count); },
       72002.5f},
      {"sequence", [&] { Tweens::Sequence().Append(Slide(10, 1)).AppendCallback(count).SetUnscaled().SetLoops(-1); },
       2.5f},
      {"finite loops", [&] { Slide(10, 1).SetUnscaled().SetLoops(9000).OnStepComplete(count); }, 2.5f},
  };
  for (const auto& [name, start, x] : cases) {
    node->SetLocalPosition({0, 0});
    calls = 0;
    start();
    Engine::Instance().Step(kStandStill);
    EXPECT_GE(calls, 1) << name;
    EXPECT_LE(calls, 2) << name;
    EXPECT_NEAR(X(), x, 0.01f) << name;
    // A quarter into a loop: the next loop ends three quarters of a second later.
    const int landed = calls;
    StepSeconds(0.7);
    EXPECT_EQ(calls, landed) << name;
    StepSeconds(0.1);
    EXPECT_EQ(calls, landed + 1) << name;
    Tweens::KillAll();
    Step();
  }
}

// A loop of about a millisecond left running for five weeks has passed more loops than an int can count. The steps
// are whole numbers of loops and quarters of one, which a frame's time holds exactly.
TEST_F(TweenTest, AShortLoopKeepsItsPhaseAndCountPastTwoBillionLoops) {
  constexpr double kLoop = 1.0 / 1024;
  // At 1024 loops a second this makes 3,221,225,472 loops, past the int limit of 2,147,483,647.
  // The count is even, so the yoyo runs forward here and back in the next loop, where a quarter in
  // is 7.5.
  constexpr double kStandStill = 3 * 1024 * 1024;
  int calls = 0;
  const Action<> count = [&] { ++calls; };
  const struct {
    const char* name;
    std::function<void()> start;
    float aQuarterIn, threeQuartersIn, aLoopOn;
  } cases[] = {
      {"restart", [&] { Slide(10, kLoop).SetUnscaled().SetLoops(-1).OnStepComplete(count); }, 2.5f, 7.5f, 2.5f},
      {"yoyo", [&] { Slide(10, kLoop).SetUnscaled().SetLoops(-1, LoopType::Yoyo).OnStepComplete(count); }, 2.5f, 7.5f,
       7.5f},
      {"sequence",
       [&] { Tweens::Sequence().Append(Slide(10, kLoop)).AppendCallback(count).SetUnscaled().SetLoops(-1); }, 2.5f,
       7.5f, 2.5f},
  };
  for (const auto& [name, start, aQuarterIn, threeQuartersIn, aLoopOn] : cases) {
    node->SetLocalPosition({0, 0});
    calls = 0;
    start();
    Engine::Instance().Step(kStandStill);
    EXPECT_GE(calls, 1) << name;
    EXPECT_LE(calls, 2) << name;
    const int landed = calls;
    Engine::Instance().Step(kLoop / 4);
    EXPECT_NEAR(X(), aQuarterIn, 0.01f) << name;
    Engine::Instance().Step(kLoop / 2);
    EXPECT_NEAR(X(), threeQuartersIn, 0.01f) << name;
    EXPECT_EQ(calls, landed) << name;
    Engine::Instance().Step(kLoop / 2);
    EXPECT_NEAR(X(), aLoopOn, 0.01f) << name;
    EXPECT_EQ(calls, landed + 1) << name;
    Tweens::KillAll();
    Step();
  }
}

TEST_F(TweenTest, LoopsEndingWithinOneStepEachCallBack) {
  int calls = 0;
  const Tween call = Tweens::DelayedCall(0.1f, [&] { ++calls; }).SetLoops(-1);
  // Stops half a loop past the tenth end, so that rounding cannot change the count.
  StepSeconds(1.05);
  EXPECT_EQ(calls, 10);
  // A single step from 1.05 to 1.25 passes the ends at 1.1 and 1.2, and both must call.
  Engine::Instance().Step(0.2);
  EXPECT_EQ(calls, 12);
  call.Kill();

  calls = 0;
  // Complete() plays out all five loops without any time passing, calling back for each, and then
  // once for the whole.
  Slide(1, 0.1f).SetLoops(5).OnStepComplete([&] { ++calls; }).OnComplete(Mark('c')).Complete();
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(trace, "c");
}

TEST_F(TweenTest, EveryEaseRunsFromZeroToOneWithoutAJump) {
  for (int ease = static_cast<int>(Ease::Linear); ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
    for (int i = 0; i < 1000; ++i) {
      // Neighbouring samples are a thousandth apart, so a slope of up to 50 passes and a sudden
      // jump does not. The outer loop relies on the eases being numbered in a row from Linear to
      // InOutBounce.
      ASSERT_NEAR(Evaluate(Ease(ease), i / 1000.f), Evaluate(Ease(ease), (i + 1) / 1000.f), 0.05f) << ease << ' ' << i;
    }
  }
}

TEST_F(TweenTest, ASequenceKeepsItsOrderEvenInOneStep) {
  // On the timeline, 'a' is at 0 and the slide ends at 1 with 'b', but the joined scale lasts
  // until 2. The interval therefore fills 2 to 3 and the last slide 3 to 4, so 'c' at 2.5 comes
  // before 'd' though it is added later.
  const Tween sequence = Tweens::Sequence()
                             .AppendCallback(Mark('a'))
                             .Append(Slide(5, 1).OnComplete(Mark('b')))
                             .Join(Tweens::Scale(node, 2, 2))
                             .AppendInterval(1)
                             .Append(Slide(9, 1).OnStart(Mark('d')))
                             .InsertCallback(2.5f, Mark('c'))
                             .OnComplete(Mark('e'));
  EXPECT_EQ(sequence.Duration(), 4);
  sequence.Kill(true);
  EXPECT_EQ(trace, "abcde");
  EXPECT_EQ(X(), 9);
  EXPECT_EQ(node->LocalScale(), Vec3(2));
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
  Slide(1, 1).OnComplete(Mark('a')).OnKill(Mark('b'));
  Tweens::Sequence().AppendInterval(0.5f).Append(Slide(1, 1)).AppendCallback(Mark('c'));
  Tweens::Float(0, 1, 1, Guard(node, [](float) {})).OnComplete(Mark('d'));
  Step();
  node->Destroy();
  StepSeconds(2);
  EXPECT_EQ(trace, "");
  EXPECT_FALSE(Slide(1, 1).From().IsActive());
}

TEST_F(TweenTest, CompletingAllSparesTheTweensThatItStarts) {
  Slide(1, 1).OnComplete([&] { Slide(5, 1); });
  Tweens::Scale(node, 2, 1).SetLoops(-1);
  // Two counts the slide and the endless scale, not the slide to 5 that the first one's callback
  // starts meanwhile; that one must live on and arrive a second later.
  EXPECT_EQ(Tweens::KillAll(true), 2);
  EXPECT_EQ(X(), 1);
  StepSeconds(1);
  EXPECT_EQ(X(), 5);
  EXPECT_EQ(node->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, PausesByTargetAndIgnoresTheTimeScaleWhenAsked) {
  // A double has 53 bits for its digits and cannot hold 2^62 + 1, so the exact match below fails
  // if the value passes through one.
  constexpr int64_t kHuge = (int64_t{1} << 62) + 1;
  int64_t count = 0;
  Tweens::Int64(0, kHuge, 1, [&](int64_t value) { count = value; }).SetUnscaled();
  Slide(1, 1).SetUnscaled();
  Time::SetTimeScale(0);
  // Reaches only the slide, whose target is the node. The Int64 tween has no node and runs on,
  // unscaled, while the time scale is 0.
  Tweens::Pause(node);
  StepSeconds(1);
  EXPECT_EQ(count, kHuge);
  EXPECT_EQ(X(), 0);
}

}  // namespace
}  // namespace velmora

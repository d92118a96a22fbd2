/*
 * Checks when coroutine routines resume and what ends them. A routine runs at once up to its first
 * wait, then Step drives it on, and its handle turns false when it has ended. The tests append
 * marks to a shared trace, whose order shows who resumed and when. Hosts are stopped, disabled or
 * destroyed midway to show which routines die with them.
 */
#include "engine/routines/routine.h"

#include "engine/timing/time.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

Routine MarkAfter(Wait wait, std::string* trace, char mark) {
  co_await wait;
  *trace += mark;
}

Routine MarkAfterRoutine(RoutineHandle other, std::string* trace, char mark) {
  co_await other;
  *trace += mark;
}

struct Host : Component {
  Routine Interrupted(std::string* trace, Action<> interruption) {
    co_await NextFrame();
    // This may destroy the host. What follows uses just the parameters, which live in the
    // coroutine's frame, and no member.
    interruption();
    *trace += 'a';
    co_await NextFrame();
    *trace += 'b';
  }

  Routine Fail() {
    co_await NextFrame();
    throw std::runtime_error("broken");
  }
};

Routine Nest(Routine inner, std::string* trace) {
  co_await inner;
  *trace += 'z';
}

class RoutineTest : public EngineTest {
 protected:
  Ref<Host> host = Spawn<Host>();
  std::string trace;
};

TEST_F(RoutineTest, EachWaitEndsInItsOwnFrame) {
  const auto framesFor = [&](Wait wait) {
    const RoutineHandle routine = host->StartRoutine(MarkAfter(wait, &trace, 'a'));
    int frames = 0;
    for (; routine; ++frames) Step();
    return frames;
  };
  // Half time scale doubles the wait in scaled seconds: 0.1 s is 6 frames of real time but 12 of
  // game time. A condition that already holds takes no frame, while Seconds(0) still takes one.
  Time::SetTimeScale(0.5f);
  EXPECT_EQ(framesFor(Seconds(0.1f)), 12);
  EXPECT_EQ(framesFor(RealSeconds(0.1f)), 6);
  EXPECT_EQ(framesFor(Seconds(0)), 1);
  EXPECT_EQ(framesFor(Frames(3)), 3);
  EXPECT_EQ(framesFor(Until([] { return true; })), 0);
  EXPECT_EQ(framesFor(While([end = Time::FrameCount() + 4] { return Time::FrameCount() < end; })), 4);
}

TEST_F(RoutineTest, OneThatStopsItselfRunsOnToItsNextWait) {
  const Action<> interruptions[] = {
      [&] { host->StopAllRoutines(); },
      [&] { host->SetActive(false); },
      [&] { host->DestroyComponentNow(); },
      [&] { host->GetNode()->DestroyNow(); },
  };
  for (const Action<>& interruption : interruptions) {
    // Some interruptions destroy the host, so each round needs a new one. The lambdas see it
    // because they reach host through the fixture.
    host = Spawn<Host>();
    const RoutineHandle routine = host->StartRoutine(Nest(host->Interrupted(&trace, interruption), &trace));
    Step(3);
    EXPECT_EQ(std::exchange(trace, {}), "a");
    EXPECT_FALSE(routine);
  }
}

TEST_F(RoutineTest, AMethodOfADeadObjectIsNotResumedByAnotherHost) {
  // The inner method belongs to the dead host and is dropped, yet Nest is a free function on the
  // global host, so it continues and writes z.
  StartGlobalRoutine(Nest(host->Interrupted(&trace, nullptr), &trace));
  StartGlobalRoutine(host->Interrupted(&trace, nullptr));
  host->GetNode()->DestroyNow();
  Step(3);
  EXPECT_EQ(trace, "z");
}

TEST_F(RoutineTest, WaitingForAnotherEndsWithItOrNextFrameIfItHasEnded) {
  const RoutineHandle first = host->StartRoutine(MarkAfter(EndOfFrame(), &trace, 'a'));
  host->StartRoutine(MarkAfterRoutine(first, &trace, 'b'));
  Step();
  // The first routine has already ended, so this wait lasts until the next frame and c is missing
  // from the check below.
  host->StartRoutine(MarkAfterRoutine(first, &trace, 'c'));
  EXPECT_EQ(trace, "ab");
  Step();
  EXPECT_EQ(trace, "abc");
}

TEST_F(RoutineTest, ASecondWaitForTheEndOfTheFrameMeansTheNextOne) {
  // The trace is passed as a parameter and not captured: the lambda object dies with this
  // statement, while the coroutine lives on in its own frame.
  host->StartRoutine([](std::string* marks) -> Routine {
    for (;;) co_await MarkAfter(EndOfFrame(), marks, 'a');
  }(&trace));
  Step(2);
  EXPECT_EQ(trace, "aa");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndItsCallersOnly) {
  // The exception passes up through Nest, so no z is written, and the routine beside it is
  // untouched.
  host->StartRoutine(Nest(host->Fail(), &trace));
  host->StartRoutine(MarkAfter(NextFrame(), &trace, 'a'));
  Step(2);
  EXPECT_EQ(trace, "a");
  EXPECT_TRUE(TookEngineError("broken"));
}

TEST_F(RoutineTest, DelayedCallsOutlastRoutinesButNotTheirHost) {
  host->CallAfter(0.25f, [&] { trace += 'a'; });
  host->CallRepeating(0.1f, 0.1f, [&] { trace += 'r'; });
  host->CallAfter(0.5f, [&] { trace += 'b'; });
  host->StopAllRoutines();
  host->SetActive(false);
  // Calls fall at 0.1, 0.2, 0.25 and 0.3 s, giving rrar. Destroying the node then cancels the
  // repeats and the call due at 0.5 s.
  StepSeconds(0.3);
  host->GetNode()->Destroy();
  StepSeconds(1);
  EXPECT_EQ(trace, "rrar");
}

}  // namespace
}  // namespace velmora

/*
 * Steps the screw timer by hand and pins on which update a task is set up, ticked, completed,
 * paused and removed. A registered task first waits, then joins the running ones in the next
 * Update and is ticked in that same turn. Tick keeps the order that the timer relies on, engine
 * frame first and Update second. Lengths are binary fractions such as 0.25 and 1/32, so the sums
 * are exact and a period ends on a predictable tick.
 */
#include <stdexcept>
#include <vector>

#include "engine/timing/time.h"
#include "modes/screw/core/framework/timer.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using ScrewScripts::Framework::Timer;
using ScrewScripts::Framework::TimerTask;
using ScrewScripts::Framework::TimerTaskPtr;

class ScrewTimer : public EngineTest {
 protected:
  // One frame of that length, then the timer's turn in it.
  void Tick(double seconds) {
    // The engine steps first, so that Update works with this frame's time and not the last one's.
    Engine::Instance().Step(seconds);
    timer.Update();
    ++ticks;
  }

  Timer timer;
  // Updates finished so far. It grows after Update returns, so a callback running inside tick n
  // still reads n - 1.
  int ticks = 0;
};

TEST_F(ScrewTimer, CompletesOnTheTicksThatFinishAPeriod) {
  // With 0.0625 s at 1/32 s a frame, a period takes two ticks. Completing first adds one on tick 1
  // without restarting the period, and it counts as one of the five: 1, 2, 4, 6, 8. Loop counts of
  // 0 and -3 complete once, as does a length of 0. The spare frames at the end show that no
  // further completion follows.
  const struct {
    float duration;
    int loops;
    bool first;
    double frame;
    int frames;
    std::vector<int> completions;
  } cases[] = {
      {1, 3, false, 0.25, 16, {4, 8, 12}},  {0.0625f, 5, true, 1.0 / 32, 12, {1, 2, 4, 6, 8}},
      {0.0625f, 1, true, 1.0 / 32, 6, {1}}, {0.5f, TimerTask::kEndless, true, 0.25, 6, {1, 2, 4, 6}},
      {0, 1, false, 0.25, 3, {1}},          {0.25f, 0, false, 0.25, 4, {1}},
      {0.25f, -3, false, 0.25, 4, {1}},     {1, 2, false, 2.5, 2, {1, 2}},
  };
  for (const auto& c : cases) {
    ticks = 0;
    std::vector<int> completions;
    // Register takes the length, whether real time counts, the completions to make, whether the
    // first update makes one, and then the callbacks for set-up, each tick and completion.
    const TimerTaskPtr task =
        timer.Register(c.duration, true, c.loops, c.first, {}, {}, [&] { completions.push_back(ticks + 1); });
    for (int i = 0; i < c.frames; ++i) Tick(c.frame);
    EXPECT_EQ(completions, c.completions) << c.duration << " x" << c.loops << (c.first ? " first" : "");
    EXPECT_EQ(task->IsComplete(), c.loops != TimerTask::kEndless);
    // The endless task would otherwise run on into the next case, with a callback that refers to
    // this round's destroyed vector.
    timer.DisposeAll();
  }
}

TEST_F(ScrewTimer, ALongFrameMakesOneCompletionAndTheNextPeriodStartsWhole) {
  int completions = 0;
  const TimerTaskPtr task = timer.Register(1, true, 3, false, {}, {}, [&] { ++completions; });
  Tick(2.5);
  EXPECT_EQ(completions, 1);
  // The 1.5 s beyond the period are dropped, not carried over: the time left is 1, not -0.5.
  EXPECT_FLOAT_EQ(task->GetLeftTime(), 1);
}

TEST_F(ScrewTimer, IsSetUpAtOnceFirstTickedInTheNextUpdateAndRemovedWhenDone) {
  std::vector<float> left;
  bool set = false;
  const TimerTaskPtr task =
      timer.Register(0.5f, true, 1, false, [&] { set = true; }, [&](float time) { left.push_back(time); });
  EXPECT_TRUE(set);
  EXPECT_EQ(timer.WaitingCount(), 1u);
  Tick(0.25);
  EXPECT_EQ(timer.RunningCount(), 1u);
  Tick(0.375);
  // The tick callback gets the time left unclamped: 0.5 - 0.25 = 0.25, then 0.25 - 0.375 = -0.125.
  EXPECT_EQ(left, (std::vector<float>{0.25f, -0.125f}));
  EXPECT_TRUE(task->IsComplete());
  EXPECT_EQ(timer.RunningCount(), 0u);
}

TEST_F(ScrewTimer, ATaskRegisteredOrDisposedByACallbackWaitsOrStopsAtOnce) {
  int later = 0, victim = 0;
  TimerTaskPtr second;
  timer.Register(0.25f, true, 1, false, {}, {}, [&] {
    // Both tasks are due in this same update. The first one's turn comes earlier, so disposing the
    // second here must stop it before it completes.
    second->Dispose();
    timer.Register(0.25f, true, 1, false, {}, {}, [&] { ++later; });
  });
  second = timer.Register(0.25f, true, 1, false, {}, {}, [&] { ++victim; });
  Tick(0.25);
  EXPECT_EQ(victim, 0);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(timer.RunningCount(), 0u);
  EXPECT_EQ(timer.WaitingCount(), 1u);
  Tick(0.25);
  EXPECT_EQ(later, 1);
}

TEST_F(ScrewTimer, GameTimeStandsStillAtScaleZeroWhileRealTimeRuns) {
  int game = 0, real = 0;
  timer.Register(0.5f, false, 1, false, {}, {}, [&] { ++game; });
  timer.Register(0.5f, true, 1, false, {}, {}, [&] { ++real; });
  // Scale 0 holds back only the task registered with false: one real second passes, yet its whole
  // 0.5 s is still to run when the scale returns to 1.
  Time::SetTimeScale(0);
  for (int i = 0; i < 4; ++i) Tick(0.25);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  for (int i = 0; i < 2; ++i) Tick(0.25);
  EXPECT_EQ(game, 1);
}

TEST_F(ScrewTimer, PauseReachesOnlyTasksThatHaveHadAnUpdate) {
  int old = 0, fresh = 0;
  timer.Register(0.25f, true, TimerTask::kEndless, false, {}, {}, [&] { ++old; });
  Tick(0.25);
  const TimerTaskPtr young = timer.Register(0.25f, true, 1, true, {}, {}, [&] { ++fresh; });
  // The young task is still waiting, so the pause misses it and it completes on its first update,
  // while the old one stays at 1.
  timer.PauseAll();
  Tick(0.25);
  Tick(0.25);
  EXPECT_EQ(old, 1);
  EXPECT_EQ(fresh, 1);
  timer.ResumeAll();
  Tick(0.25);
  EXPECT_EQ(old, 2);
}

TEST_F(ScrewTimer, ACompletionThatThrowsCountsAsMadeAndIsNotRetried) {
  for (const bool first : {false, true}) {
    int calls = 0, before = 0;
    const TimerTaskPtr task = timer.Register(0.25f, true, 1, first, {}, {}, [&] {
      ++calls;
      throw std::runtime_error("broken");
    });
    // Registered after the throwing task, so its turn comes later in the same update; six
    // completions in six ticks show that the exception never cut an update short.
    timer.Register(0.25f, true, TimerTask::kEndless, false, {}, {}, [&] { ++before; });
    for (int i = 0; i < 6; ++i) Tick(0.25);
    EXPECT_EQ(calls, 1) << first;
    EXPECT_TRUE(task->IsComplete());
    EXPECT_EQ(before, 6) << "the others went on ticking";
    timer.DisposeAll();
  }
}

TEST_F(ScrewTimer, ACompletionSeesItsPeriodRunOutAndTheNextOneStartsAfterIt) {
  std::vector<float> seen;
  TimerTaskPtr task;
  // The callback captures task by reference and runs only in a later Tick, when the assignment is
  // done. It must read zero or less, so the next period may be set only after the callback
  // returns.
  task = timer.Register(0.5f, true, 2, false, {}, {}, [&] { seen.push_back(task->GetLeftTime()); });
  for (int i = 0; i < 4; ++i) Tick(0.25);
  ASSERT_EQ(seen.size(), 2u);
  for (const float left : seen) EXPECT_LE(left, 0.0f);
  EXPECT_TRUE(task->IsComplete());
}

TEST_F(ScrewTimer, DisposeAllDropsWaitingTasksWithoutCallingThem) {
  int calls = 0;
  // With no length and a completion due on the first update, this task would fire at once if it
  // survived DisposeAll.
  timer.Register(0, true, 1, true, {}, {}, [&] { ++calls; });
  timer.DisposeAll();
  Tick(0.25);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(timer.RunningCount() + timer.WaitingCount(), 0u);
}

}  // namespace
}  // namespace velmora

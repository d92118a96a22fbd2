/*
 * Steps a manual clock, or passes time straight to a timer object, and checks which callbacks ran
 * and in what order. Callbacks append short texts to one string, so a single comparison covers
 * order, repeats and omissions. The delay, freeze and scheduler tests go through shared managers
 * that advance with the stepped frames, while the numbered and advanced timers are local objects
 * updated by hand.
 */
#include "engine/timing/clock.h"
#include "framework/timers/delay_action_manager.h"
#include "framework/timers/expansion_timers.h"
#include "framework/timers/time_scheduler.h"
#include "framework/timers/timer.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class Timers : public EngineTest {
 protected:
  auto Note(std::string text) {
    return [this, text] { ran += text; };
  }
  static void Debounce(const std::string& key, int timeMs, Action<> action) {
    DelayActionManager::Instance().DebounceInMainThread(key, timeMs, std::move(action));
  }

  std::string ran;
};

TEST_F(Timers, TheLastDebounceOfAKeyWins) {
  Debounce("k", 500, Note("first "));
  StepSeconds(0.2);
  // Moves the due time from 0.5 to 0.7, so at 0.65 the first action would have run had it not been
  // replaced.
  Debounce("k", 500, Note("second"));
  // A delay of zero runs its action without cancelling the one that is pending under the same key.
  Debounce("k", 0, Note("now "));
  StepSeconds(0.45);
  EXPECT_EQ(ran, "now ");
  StepSeconds(1);
  EXPECT_EQ(ran, "now second");
}

TEST_F(Timers, ADueActionRunsOnceEvenIfItThrowsAndMayScheduleItselfAgain) {
  Debounce("before", 1, Note("a"));
  Debounce("broken", 1, [this] {
    ran += "!";
    throw std::runtime_error("broken action");
  });
  // Schedules under its own key while it is running, so "b" appears only if clearing the finished
  // entry spares the new one.
  Debounce("again", 1, [this] { Debounce("again", 1, Note("b")); });
  StepSeconds(1);
  EXPECT_EQ(ran, "a!b");
  EXPECT_TRUE(TookEngineError("broken action"));
}

TEST_F(Timers, AFrozenKeyRunsNothingUntilItThaws) {
  for (const char* name : {"a", "b", "c", "d"}) {
    // The calls come at 0, 0.4, 0.8 and 1.2 seconds. "b" and "c" are dropped, not kept for later,
    // and do not prolong the freeze that "a" began.
    SingleActionManager::Instance().ExecuteOnceInFreezeTime("k", 1000, Note(name));
    StepSeconds(0.4);
  }
  EXPECT_EQ(ran, "ad");
}

// Both count the game's running time: a device clock set back holds nothing, and one set forward hurries nothing.
TEST_F(Timers, DelaysAndFreezesKeepTheirLengthWhereverTheDeviceClockIsSet) {
  const auto once = [this](const char* name) {
    SingleActionManager::Instance().ExecuteOnceInFreezeTime("f", 1000, Note(name));
  };
  for (const double moved : {-3600.0, 86400.0}) {
    ran.clear();
    Debounce("k", 500, Note("a"));
    once("1");
    // The clock jumps while both the delay and the freeze are under way. The checks then fall at
    // 0.3, 0.7 and 1.2 seconds of running time, around the ends at 0.5 and 1.0.
    Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(moved));
    StepSeconds(0.3);
    once("2");
    EXPECT_EQ(ran, "1") << moved;
    StepSeconds(0.4);
    EXPECT_EQ(ran, "1a") << moved;
    StepSeconds(0.5);
    once("3");
    EXPECT_EQ(ran, "1a3") << moved;
    // "3" began a new freeze, which has to run out before the next round uses the same key.
    StepSeconds(1.2);
  }
}

TEST_F(Timers, NumberedTimersFireInOrderAndLoopsCatchUp) {
  UIExpansion::TimerManager timers;
  timers.AddTimer(Note("b"), 1.5f);
  const int once = timers.AddTimer(Note("a"), 1);
  const int loop = timers.AddTimer(Note("L"), 0.5f, true);
  const int real = timers.AddTimer(Note("R"), 1, false, true);
  // The loop is due at 0.5, 1.0 and 1.5, but its two catch-up calls come after "b". "R" counts the
  // second argument and has only 0.25 of its 1.
  timers.Update(1.6f, 0.25f);

  EXPECT_EQ(ran, "LabLL");
  EXPECT_NEAR(timers.GetLeftTime(loop), 0.4f, 1e-4);
  EXPECT_FALSE(timers.IsRunning(once));

  timers.Stop(loop);
  // Now counts the first argument, so it fires although the next update passes 0 as the second.
  timers.Reset(real, 2, false, false);
  timers.Update(2, 0);
  EXPECT_EQ(ran, "LabLLR");
}

TEST_F(Timers, CallbacksMayAddAndRemoveTimersDuringAPass) {
  UIExpansion::TimerManager timers;
  const int victim = timers.AddTimer(Note("victim"), 2);
  timers.AddTimer(
      [&] {
        // Both timers are due in the same pass, and the victim must not run once an earlier
        // callback has removed it.
        timers.RemoveTimer(victim);
        timers.AddTimer(Note("added"), 0);
      },
      1);
  // A loop with no interval runs once a pass; catching up as other loops do would never end.
  timers.AddTimer(Note("."), 0, true);
  timers.Update(5, 0);
  EXPECT_EQ(ran, ".");
  timers.Update(5, 0);
  EXPECT_EQ(ran, "..added");
}

TEST_F(Timers, AnAdvancedTimerReportsOneCycleACallAndPausesAtItsEnd) {
  Framework::AdvancedTimer timer(3, 1);
  timer.onCycle = [this](auto&) { ran += "c"; };
  timer.onEnd = [this](auto&) { ran += "e"; };
  // 2.5 spans two cycles of 1 but reports one. The next call passes the end at 3, reports a cycle
  // and the end, and returns true.
  EXPECT_FALSE(timer.Update(2.5f));
  EXPECT_TRUE(timer.Update(1));
  EXPECT_FALSE(timer.Update(1));
  EXPECT_EQ(ran, "cce");
  EXPECT_EQ(timer.Remain(), 0);
}

TEST_F(Timers, AScheduledTaskRunsLaterUnlessStopped) {
  // Even a delay of zero waits for a later frame, as the empty string below shows.
  TimeSheduler::Schedule(0, Note("kept"));
  TimeScheduler::Stop(TimeScheduler::Schedule(0.1f, Note("stopped")));
  EXPECT_EQ(ran, "");
  StepSeconds(0.2);
  EXPECT_EQ(ran, "kept");
}

}  // namespace
}  // namespace velmora

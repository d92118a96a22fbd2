/*
 * Feeds a timer heap made-up clock values, so that due times are exact and no test waits. The
 * fixture starts the heap at 1000, and its helper adds timers that append their name to one shared
 * list, whose contents and order the tests compare. A new timer gets its due time from the next
 * tick, which takes it in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/asmr/runtime/timer_heap.h"

namespace velmora {
namespace {

using ASMR::TimerHeap::TimerHandle;
using ASMR::TimerHeap::TimerHeapManager;

class AsmrTimerHeap : public ::testing::Test {
 protected:
  AsmrTimerHeap() { heap.Start(1000); }

  TimerHandle Note(uint64_t delay, std::string name) {
    return heap.AddTimer(delay, [this, name] { fired.push_back(name); });
  }

  TimerHeapManager heap;
  std::vector<std::string> fired;
};

TEST_F(AsmrTimerHeap, FiresEachTimerOnceAtTheFirstTickPastItsDelayInTheOrderAdded) {
  Note(0, "now");
  Note(500, "half");
  Note(500, "half again");
  Note(200, "soon");
  heap.Tick(1100);  // Takes them in: due at 1100, 1600, 1600 and 1300.
  EXPECT_EQ(fired, (std::vector<std::string>{"now"}));
  heap.Tick(1599);
  EXPECT_EQ(fired, (std::vector<std::string>{"now", "soon"}));
  heap.Tick(1600);
  heap.Tick(5000);
  EXPECT_EQ(fired, (std::vector<std::string>{"now", "soon", "half", "half again"}));
}

TEST_F(AsmrTimerHeap, ATimerAddedByACallbackWaitsForTheNextTickEvenWithNoDelay) {
  heap.AddTimer(0, [this] {
    fired.push_back("outer");
    Note(0, "inner");
  });
  // Both ticks carry the same time, so it is the tick and not the clock that holds "inner" back.
  heap.Tick(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"outer"}));
  heap.Tick(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(AsmrTimerHeap, ACancelledTimerNeverRunsAndAStaleHandleLeavesItsEntrysNextTimerAlone) {
  const TimerHandle cancelled = Note(100, "cancelled");
  // No tick has taken this timer in yet. Removing it twice, or removing an empty handle, must do
  // nothing.
  heap.RemoveTimer(cancelled);
  heap.RemoveTimer(cancelled);
  heap.RemoveTimer({});
  const TimerHandle fires = Note(0, "first");
  heap.Tick(2000);
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));

  // The entries of both are back in the pool; the next timers reuse them, and the old handles must not reach them.
  const TimerHandle reused1 = Note(0, "second");
  const TimerHandle reused2 = Note(0, "third");
  heap.RemoveTimer(fires);
  heap.RemoveTimer(cancelled);
  heap.Tick(2000);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(reused1 && reused2);
}

TEST_F(AsmrTimerHeap, AStoppedHeapRunsNothingAndKeepsWhatIsPending) {
  Note(100, "later");
  heap.Tick(1000);
  heap.Stop();
  heap.Tick(9000);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(heap.PendingCount(), 1u);
  // The timer was taken in at 1000 and is due at 1100. Starting again keeps that due time: counted
  // anew from 9000 it would be 9100, and the next tick would not fire it.
  heap.Start(9000);
  heap.Tick(9000);
  EXPECT_EQ(fired, (std::vector<std::string>{"later"}));
}

TEST_F(AsmrTimerHeap, KeepsThirtyEntriesForReuseAndDropsTheRest) {
  // One more than the pool keeps. Entries return to it only when their timers have fired, so it is
  // empty until the tick.
  for (int i = 0; i < 31; ++i) heap.AddTimer(0, [] {});
  EXPECT_EQ(heap.PoolSize(), 0u);
  heap.Tick(1000);
  EXPECT_EQ(heap.PoolSize(), TimerHeapManager::kCapacity);
  EXPECT_EQ(heap.PendingCount(), 0u);
}

}  // namespace
}  // namespace velmora

/*
 * Drives work across threads and checks that it comes back: worker threads hand events, actions
 * and debounces to the main thread, while tasks and delayed actions go the other way. Frames run
 * by the test thread carry the hand-overs, so a test has to keep stepping while it waits. State
 * that worker code touches is atomic or held by shared pointer, and the plain counter in the first
 * test changes on the main thread alone.
 */
#include <atomic>
#include <future>
#include <latch>
#include <thread>

#include "engine/core/log.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_spawner.h"
#include "framework/events/sdk_events.h"
#include "framework/threads/async.h"
#include "framework/threads/async_task_manager.h"
#include "framework/threads/delay_action.h"
#include "framework/timers/delay_action_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class Threads : public EngineTest {
 protected:
  // Runs frames while other threads work, for half a minute of the machine's time at most.
  static bool Await(const std::function<bool()>& condition) {
    for (int tries = 0; tries < 30'000 && !condition(); ++tries) {
      Step();
      Async::Sleep(1);
    }
    // Asked once more because the loop may have ended by running out of tries, so a condition has
    // to keep its answer once it holds.
    return condition();
  }

  bool OnMainThread() const { return std::this_thread::get_id() == _mainThread; }

 private:
  std::thread::id _mainThread = std::this_thread::get_id();
};

TEST_F(Threads, WorkHandedOverFromManyThreadsAllReachesTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 50;
  int arrived = 0;
  // A call on a wrong thread adds nothing, so it shows up as a total that is too small.
  const auto arrive = [&] { arrived += OnMainThread() ? 1 : 0; };
  SubjectAggregation events;
  events.Subscribe<LoginEvent>(arrive);
  const LoginEvent login = events.Trigger<LoginEvent>();
  EventDispatcher::Instance().AddEventListener("tick", arrive);
  EventSpawner::Instance();
  DelayActionManager::Instance();
  QueueManager::InitAsyncObject();

  std::atomic<int> finished = 0;
  // Declared after the state that the threads capture, so it is destroyed, and the threads joined,
  // before that state goes.
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      for (int round = 0; round < kRounds; ++round) {
        while (!EventDispatcher::Instance().DispatchEvent("tick")) continue;
        LoginEvent(login).TriggerInMainThread();
        Async::RunOnMainThread(arrive);
        // Each key is used once, 0 to 199 (thread 1, round 0 gives 50), since a repeated key would
        // replace a pending call and lose an arrival.
        DelayActionManager::Instance().DebounceInMainThread(std::to_string(thread * kRounds + round), 1, arrive);
      }
      ++finished;
    });
  }
  // The listeners change all the while. The frames leave the hand-stepped clock alone, which the threads are reading.
  for (const EventDispatcher::Listener other = [] {}; finished < kThreads;) {
    EventDispatcher::Instance().AddEventListener("other", other);
    Engine::Instance().RunFrame();
    EventDispatcher::Instance().RemoveEventListener("other", other);
  }
  // The threads are done here but their last work may still be queued, and the debounces need
  // their delay to pass on the stepped clock.
  StepSeconds(0.5);
  // Four routes, each used 4 * 50 times, make 800.
  EXPECT_EQ(arrived, 4 * kThreads * kRounds);
}

TEST_F(Threads, FourWorkersRunAtOnceAndOneThatThrowsMakesRoomForTheNext) {
  QueueManager::InitAsyncObject();
  struct Shared {
    std::atomic<int> started = 0;
    std::latch gate{1};
  };
  const auto shared = std::make_shared<Shared>();
  for (int task = 0; task < 4; ++task) {
    Async::RunOnAsyncThread([shared] {
      ++shared->started;
      // Keeps the worker occupied, so that a fifth task can start only if there is a fifth worker.
      shared->gate.wait();
      throw std::runtime_error("broken task");
    });
  }
  Async::RunOnAsyncThread([shared] { ++shared->started; });

  ASSERT_TRUE(Await([&] { return shared->started >= 4; }));
  // Nothing signals that a task did not start, so a surplus worker gets a moment to show itself as
  // a 5.
  Async::Sleep(20);
  EXPECT_EQ(shared->started, 4);
  shared->gate.count_down();
  EXPECT_TRUE(Await([&] { return shared->started == 5 && EngineErrors::Count() == 4; }));
  EXPECT_TRUE(TookEngineError("broken task"));
}

struct NotedTask : Task {
  NotedTask(std::string& taskLog, char taskName) : log(taskLog), name(taskName) {}
  // 'c' ranks above the others and is added last, yet the expected log "A!C" has it finish last.
  Priority GetPriority() const override { return name == 'c' ? Priority::High : Priority::Low; }
  bool ThreadSafe() const override { return true; }
  void Execute() override {
    if (name == 'b') throw std::runtime_error("broken task");
    // An upper-case letter in the log proves that Execute ran. It also makes GetPriority answer
    // Low for 'c' from here on.
    name = static_cast<char>(std::toupper(name));
  }
  void OnFinish() override { log += exception ? '!' : name; }

  std::string& log;
  char name;
};

TEST_F(Threads, TasksFinishInOrderAndTheIdleWorkerStopsAndStartsAgain) {
  AsyncTaskManager& manager = AsyncTaskManager::Instance();
  std::string log;
  for (const char name : {'a', 'b', 'c'}) manager.AddTask(std::make_shared<NotedTask>(log, name));
  EXPECT_TRUE(Await([&] { return log == "A!C"; })) << log;

  // 1010 steps of 0.3 let 303 pass on the stepped clock without a new task.
  for (int frame = 0; frame < 1010; ++frame) Engine::Instance().Step(0.3);
  EXPECT_FALSE(manager.IsWorking());
  manager.AddTask(std::make_shared<NotedTask>(log, 'd'));
  EXPECT_TRUE(Await([&] { return log == "A!CD"; })) << log;
}

TEST_F(Threads, ABurstRunsItsFirstActionOnce) {
  const auto total = std::make_shared<std::atomic<int>>(0);
  for (const int amount : {1, 10, 100}) {
    DelayAction::Debounce("debounced", 500, [=] { *total += amount; });
    DelayAction::Throttle("throttled", 60'000, [=] { *total += 1000 * amount; });
  }
  // A total of 0 would pass as well, so this relies on the throttled 1000 being there already and
  // waits for the debounced 1 to join it.
  EXPECT_TRUE(Await([&] { return *total != 1000; }));
  EXPECT_EQ(*total, 1001);
}

}  // namespace
}  // namespace velmora

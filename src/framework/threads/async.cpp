/*
 * Keeps two queues behind one lock: background work goes to at most four detached threads, and
 * main-thread work gathers until QueueManager::Update runs it. Enqueue drops work while the queues
 * are closed; QueueManager opens them in Awake and closes them in OnDestroy, so InitAsyncObject
 * has to come first. A worker goes on taking waiting work and ends once there is none.
 */
#include "framework/threads/async.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "framework/core/singleton.h"

namespace velmora {
namespace {

// Outlives the manager, because workers do.
class WorkQueues : public Singleton<WorkQueues> {
 public:
  void SetOpen(bool open) {
    const std::lock_guard lock(_mutex);
    _open = open;
    // Waiting work is dropped on opening and closing alike. _workers is kept, because threads
    // still running count themselves out.
    _forWorkers.clear();
    _forMainThread.clear();
  }

  void Enqueue(AsyncType type, Async::AsyncFunction act) {
    const std::lock_guard lock(_mutex);
    if (!_open || !act) return;
    if (type == AsyncType::SyncQueue) {
      _forMainThread.push_back(std::move(act));
    } else if (_workers < kMaxWorkers) {
      // The new thread needs this lock to count itself out, so its decrement cannot come before
      // the increment below.
      std::thread(&WorkQueues::Work, this, std::move(act)).detach();
      ++_workers;
    } else {
      _forWorkers.push_back(std::move(act));
    }
  }

  std::vector<Async::AsyncFunction> TakeMainThreadBatch() {
    const std::lock_guard lock(_mutex);
    // Swapped out whole, so that the batch runs without the lock; what an action enqueues
    // meanwhile lands in the new list and waits for the next frame.
    return std::exchange(_forMainThread, {});
  }

 private:
  static constexpr int kMaxWorkers = 4;

  void Work(Async::AsyncFunction act) {
    for (; act; act = TakeNextOrRetire()) EngineErrors::Contain("AsyncQueue", act);
  }

  Async::AsyncFunction TakeNextOrRetire() {
    const std::lock_guard lock(_mutex);
    if (_forWorkers.empty()) {
      // Done under the same lock as the emptiness check: Enqueue either finds this worker counted
      // and its action gets taken, or finds a free place and starts a thread.
      --_workers;
      return nullptr;
    }
    Async::AsyncFunction act = std::move(_forWorkers.front());
    _forWorkers.pop_front();
    return act;
  }

  // Held for one step of a queue and never while work runs, so the main thread does not notice it.
  std::mutex _mutex;
  bool _open = false;
  int _workers = 0;
  std::deque<Async::AsyncFunction> _forWorkers;
  std::vector<Async::AsyncFunction> _forMainThread;
};

Ref<QueueManager> queueManager;

void ReportForEver(std::weak_ptr<void> alive, int everyMs, AsyncType through, const char* message) {
  Async::RunOnAsyncThread([=] {
    // Occupies one of the four workers until the owner is gone, which it notices after the sleep
    // in hand.
    for (Async::Sleep(everyMs); !alive.expired(); Async::Sleep(everyMs)) {
      Async::Enqueue(through, [message] { Log::Error(message); });
    }
  });
}

}  // namespace

void Async::RunOnAsyncThread(AsyncFunction act) { Enqueue(AsyncType::AsyncQueue, std::move(act)); }

void Async::RunOnMainThread(AsyncFunction act) { Enqueue(AsyncType::SyncQueue, std::move(act)); }

void Async::Enqueue(AsyncType type, AsyncFunction act) { WorkQueues::Instance().Enqueue(type, std::move(act)); }

void Async::Sleep(int millisecondsTimeout) {
  std::this_thread::sleep_for(std::chrono::milliseconds(millisecondsTimeout));
}

void QueueManager::InitAsyncObject() {
  if (!queueManager) queueManager = Node::Create("AsyncManager")->Add<QueueManager>();
}

Ref<QueueManager> QueueManager::Instance() { return queueManager; }

void QueueManager::Awake() {
  OwnNode().KeepAcrossScenes();
  WorkQueues::Instance().SetOpen(true);
}

void QueueManager::Update() {
  // Each on its own, so that one which throws does not take the rest of the batch with it.
  for (const auto& act : WorkQueues::Instance().TakeMainThreadBatch()) EngineErrors::Contain("SyncQueue", act);
}

void QueueManager::OnDestroy() { WorkQueues::Instance().SetOpen(false); }

void AsyncDemo::Start() {
  constexpr int kFirstPeriodMs = 1000;
  constexpr int kSecondPeriodMs = 1005;

  ReportForEver(_alive, kFirstPeriodMs, AsyncType::SyncQueue, "Test1 Async -> Sync !!!");
  ReportForEver(_alive, kSecondPeriodMs, AsyncType::AsyncQueue, "Test2 Async -> Sync !!!");
}

}  // namespace velmora

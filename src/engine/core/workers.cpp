#include "engine/core/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::Workers {
namespace {

constexpr int kMostHelpers = 3;
// Indices are handed out this many at a time, so that the threads rarely meet on the counter.
constexpr size_t kBatch = 8;

int DefaultHelpers() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMostHelpers);
}

class Pool {
 public:
  ~Pool() { Stop(); }

  int Wanted() const { return _wanted; }

  void SetWanted(int count) {
    count = std::clamp(count, 0, kMostHelpers);
    if (count == _wanted) return;
    Stop();
    _wanted = count;
  }

  // A helper that wakes only once the work is all handed out finds nothing and is not waited for, so that a helper the
  // machine is slow to run does not hold up the caller.
  void Run(size_t count, const std::function<void(size_t)>& work) {
    Start();
    {
      std::lock_guard lock(_mutex);
      _work = &work;
      _count = count;
      _next.store(0);
      ++_round;
    }
    _wake.notify_all();
    Share(work, count);
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] { return _active == 0; });
    _work = nullptr;
  }

 private:
  void Start() {
    if (!_threads.empty()) return;
    _stopping = false;
    for (int i = 0; i < _wanted; ++i) _threads.emplace_back([this] { Help(); });
  }

  void Stop() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
    _threads.clear();
  }

  void Share(const std::function<void(size_t)>& work, size_t count) {
    for (size_t begin = _next.fetch_add(kBatch); begin < count; begin = _next.fetch_add(kBatch)) {
      const size_t end = std::min(begin + kBatch, count);
      for (size_t i = begin; i < end; ++i) work(i);
    }
  }

  void Help() {
    uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [&] { return _stopping || _round != seen; });
      if (_stopping) return;
      seen = _round;
      if (!_work) continue;
      const std::function<void(size_t)>& work = *_work;
      const size_t count = _count;
      ++_active;
      lock.unlock();
      Share(work, count);
      lock.lock();
      if (--_active == 0) _idle.notify_one();
    }
  }

  int _wanted = DefaultHelpers();
  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake, _idle;
  // The round's work while it runs; null once the caller has it back.
  const std::function<void(size_t)>* _work = nullptr;
  size_t _count = 0;
  std::atomic<size_t> _next{0};
  // Helpers at work on the round.
  int _active = 0;
  uint64_t _round = 0;
  bool _stopping = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

int Helpers() { return ThePool().Wanted(); }

void SetHelpers(int count) { ThePool().SetWanted(count); }

void Run(size_t count, const std::function<void(size_t)>& work) {
  Pool& pool = ThePool();
  if (pool.Wanted() == 0 || count < kBatch * 2) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  pool.Run(count, work);
}

}  // namespace velmora::Workers

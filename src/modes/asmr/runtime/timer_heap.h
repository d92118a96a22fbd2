#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::ASMR::TimerHeap {

// One timer. Entries are reused, so each use has a generation of its own that its handle carries.
struct TimerEntry {
  // The delay while it waits to be taken in; then its due time on the level clock.
  uint64_t TriggerTime = 0;
  // Cancelled: skipped when it comes due.
  bool Expire = false;
  std::function<void()> Action;
  uint32_t Generation = 0;

  void OnTime() {
    if (Action) Action();
  }
};

// What AddTimer gives. Once its timer has fired or been skipped, cancelling through it touches nothing, even after its
// entry has come back as another timer.
struct TimerHandle {
  std::weak_ptr<TimerEntry> entry;
  uint32_t generation = 0;

  explicit operator bool() const { return !entry.expired(); }
};

// One-shot timers in milliseconds of a level's clock. The level ticks it once a frame; up to 30 entries are kept for
// reuse, so timers come and go without allocating once it has warmed up.
class TimerHeapManager {
 public:
  static constexpr size_t kCapacity = 30;

  TimerHeapManager();

  void Start(uint64_t nowTime);
  // Ticks do nothing afterwards; what is pending keeps its due time.
  void Stop() { _running = false; }
  bool IsRunning() const { return _running; }

  // Runs `callback` once, `delayTime` after the tick that takes the timer in: the next tick, even from a callback.
  TimerHandle AddTimer(uint64_t delayTime, std::function<void()> callback);
  // An empty handle, or one whose timer is over or cancelled already, is ignored.
  void RemoveTimer(const TimerHandle& handle);
  void Tick(uint64_t nowTime);
  // Pending entries go back into the pool, up to its capacity, and the time is 0.
  void Reset();

  uint64_t Now() const { return _nowTime; }
  size_t PoolSize() const { return _pool.size(); }
  size_t PendingCount() const { return _excuteList.size() + _addList.size(); }

 private:
  using EntryPtr = std::shared_ptr<TimerEntry>;

  void Recycle(EntryPtr entry);

  std::vector<EntryPtr> _pool;
  // Earliest first; equal times keep the order of adding.
  std::vector<EntryPtr> _excuteList;
  std::vector<EntryPtr> _addList;
  bool _running = false;
  uint64_t _nowTime = 0;
};

}  // namespace velmora::ASMR::TimerHeap

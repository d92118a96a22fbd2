#include "modes/asmr/runtime/timer_heap.h"

#include <algorithm>

namespace velmora::ASMR::TimerHeap {

// Lists that hold a few dozen entries at most, reserved so that a level's steady state never grows them.
constexpr size_t kPendingReserve = 64;

TimerHeapManager::TimerHeapManager() {
  _pool.reserve(kCapacity);
  for (size_t i = 0; i < kCapacity; ++i) _pool.push_back(std::make_shared<TimerEntry>());
  _excuteList.reserve(kPendingReserve);
  _addList.reserve(kPendingReserve);
}

void TimerHeapManager::Start(uint64_t nowTime) {
  _nowTime = nowTime;
  _running = true;
}

TimerHandle TimerHeapManager::AddTimer(uint64_t delayTime, std::function<void()> callback) {
  EntryPtr entry;
  if (_pool.empty()) {
    entry = std::make_shared<TimerEntry>();
  } else {
    entry = std::move(_pool.back());
    _pool.pop_back();
  }
  entry->Expire = false;
  entry->Action = std::move(callback);
  entry->TriggerTime = delayTime;
  ++entry->Generation;
  TimerHandle handle{entry, entry->Generation};
  _addList.push_back(std::move(entry));
  return handle;
}

void TimerHeapManager::RemoveTimer(const TimerHandle& handle) {
  const EntryPtr entry = handle.entry.lock();
  if (entry && entry->Generation == handle.generation) entry->Expire = true;
}

void TimerHeapManager::Tick(uint64_t nowTime) {
  if (!_running) return;
  _nowTime = nowTime;
  for (EntryPtr& entry : _addList) {
    entry->TriggerTime += _nowTime;
    const auto later =
        std::upper_bound(_excuteList.begin(), _excuteList.end(), entry->TriggerTime,
                         [](uint64_t time, const EntryPtr& pending) { return time < pending->TriggerTime; });
    _excuteList.insert(later, std::move(entry));
  }
  _addList.clear();
  // Callbacks may add timers, which wait in the add list, and may stop the heap, which ends the walk.
  size_t due = 0;
  while (due < _excuteList.size() && _excuteList[due]->TriggerTime <= _nowTime) {
    EntryPtr entry = std::move(_excuteList[due]);
    ++due;
    if (!entry->Expire) entry->OnTime();
    Recycle(std::move(entry));
    if (!_running) break;
  }
  _excuteList.erase(_excuteList.begin(), _excuteList.begin() + static_cast<std::ptrdiff_t>(due));
}

void TimerHeapManager::Recycle(EntryPtr entry) {
  // The callback goes now, with what it holds; a handle of this use no longer matches.
  entry->Action = nullptr;
  entry->Expire = true;
  ++entry->Generation;
  if (_pool.size() < kCapacity) _pool.push_back(std::move(entry));
}

void TimerHeapManager::Reset() {
  for (EntryPtr& entry : _excuteList) Recycle(std::move(entry));
  for (EntryPtr& entry : _addList) Recycle(std::move(entry));
  _excuteList.clear();
  _addList.clear();
  _nowTime = 0;
}

}  // namespace velmora::ASMR::TimerHeap

#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace velmora {

namespace proto {
class CSendEvents;
}

// The events that wait for their upload, oldest first, and their backup in the preferences.
// Push may be called from any thread.
class BiEventQueue {
 public:
  static constexpr size_t MAX_QUEUE_SIZE = 4096;
  static constexpr char LOCAL_BI_LOG_KEY[] = "local_bi";

  // A full queue drops its oldest.
  void Push(std::string payloadType, std::string payload);
  void MoveOldestTo(proto::CSendEvents& batch, size_t most);
  size_t Size() const;

  bool ChangedSinceBackup() const;
  void WriteBackup();
  // A backup that cannot be read is logged and deleted.
  void ReloadBackup();

 private:
  struct Entry {
    std::string payloadType;
    std::string payload;
  };

  mutable std::mutex _lock;
  std::deque<Entry> _entries;
  bool _dirty = false;
};

}  // namespace velmora

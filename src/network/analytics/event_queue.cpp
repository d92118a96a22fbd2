/*
 * Holds the waiting events in memory behind one mutex and mirrors them in the preferences as a
 * Base64 text of a serialized CSendEvents. Changes to the queue raise the dirty flag, and
 * WriteBackup lowers it when it takes its snapshot. Encoding and storing happen after the lock is
 * released, so Push does not wait for them.
 */
#include "network/analytics/event_queue.h"

#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "proto/bi.pb.h"

namespace velmora {

void BiEventQueue::Push(std::string payloadType, std::string payload) {
  size_t dropped = 0;
  {
    const std::lock_guard lock(_lock);
    // Room is made before the new entry goes in, so the size never passes the limit: at 4096
    // entries one is dropped and the push brings it back to 4096.
    for (; _entries.size() >= MAX_QUEUE_SIZE; ++dropped) _entries.pop_front();
    _entries.push_back({std::move(payloadType), std::move(payload)});
    _dirty = true;
  }
  // Outside the lock: whoever listens to the log may report an event.
  while (dropped-- > 0) DebugUtil::LogWarning("local bi queue full, removing old events");
}

void BiEventQueue::MoveOldestTo(proto::CSendEvents& batch, size_t most) {
  const std::lock_guard lock(_lock);
  for (; most > 0 && !_entries.empty(); --most) {
    proto::BiEvent& event = *batch.add_bi_events();
    event.set_payload_type(std::move(_entries.front().payloadType));
    event.set_payload(std::move(_entries.front().payload));
    _entries.pop_front();
  }
  // The stored backup still lists the moved events, so it is out of date now.
  _dirty = true;
}

size_t BiEventQueue::Size() const {
  const std::lock_guard lock(_lock);
  return _entries.size();
}

bool BiEventQueue::ChangedSinceBackup() const {
  const std::lock_guard lock(_lock);
  return _dirty;
}

void BiEventQueue::WriteBackup() {
  proto::CSendEvents snapshot;
  {
    const std::lock_guard lock(_lock);
    for (const Entry& entry : _entries) {
      proto::BiEvent& event = *snapshot.add_bi_events();
      event.set_payload_type(entry.payloadType);
      event.set_payload(entry.payload);
    }
    // Cleared under the same lock as the copy: an event pushed during the encoding below raises
    // the flag again and is caught by the next backup.
    _dirty = false;
  }
  if (snapshot.bi_events().empty()) {
    // Deleting the key keeps ReloadBackup from bringing back events that have already left the
    // queue.
    Preferences::DeleteKey(LOCAL_BI_LOG_KEY);
  } else {
    Preferences::SetString(LOCAL_BI_LOG_KEY, Base64::Encode(snapshot.SerializeAsString()));
  }
}

void BiEventQueue::ReloadBackup() {
  if (!Preferences::HasKey(LOCAL_BI_LOG_KEY)) return;

  proto::CSendEvents backup;
  const std::optional<std::string> encoded = Base64::Decode(Preferences::GetString(LOCAL_BI_LOG_KEY));
  if (!encoded || !backup.ParseFromString(*encoded)) {
    DebugUtil::LogError("the backup of the analytics queue cannot be read");
    Preferences::DeleteKey(LOCAL_BI_LOG_KEY);
    return;
  }
  // The stored copy stays until the next backup replaces it, so that a kill in between loses nothing.
  for (proto::BiEvent& event : *backup.mutable_bi_events()) {
    // Going through Push applies the size limit and marks the queue as changed. Reloaded events
    // line up behind those already waiting.
    Push(std::move(*event.mutable_payload_type()), std::move(*event.mutable_payload()));
  }
}

}  // namespace velmora

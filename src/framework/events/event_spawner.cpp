/*
 * Queues subjects under a lock and triggers them in order during the update.
 */
#include "framework/events/event_spawner.h"

namespace velmora {

void SpawnInMainThread(std::shared_ptr<ISubject> subject) {
  EventSpawner::Instance().TriggerInMainThread(std::move(subject));
}

void EventSpawner::TriggerInMainThread(std::shared_ptr<ISubject> subject) {
  const std::lock_guard lock(_eventLock);
  _eventQueue.push_back(std::move(subject));
}

void EventSpawner::Trigger(ISubject* subject) {
  if (subject) subject->Trigger();
}

void EventSpawner::Update() {
  // Held while subjects run: other threads wait, but a subject may queue another from this thread,
  // and the same loop triggers it.
  const std::lock_guard lock(_eventLock);
  while (!_eventQueue.empty()) {
    const std::shared_ptr<ISubject> subject = std::move(_eventQueue.front());
    _eventQueue.pop_front();
    Trigger(subject.get());
  }
}

}  // namespace velmora

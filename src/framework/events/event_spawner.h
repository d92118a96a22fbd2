#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "framework/core/manager.h"
#include "framework/events/subject.h"

namespace velmora {

// Takes subjects from any thread and triggers them all in the main thread's next update.
class EventSpawner : public Manager<EventSpawner> {
 public:
  void TriggerInMainThread(std::shared_ptr<ISubject> subject);
  void Trigger(ISubject* subject);

 protected:
  void Update() override;

 private:
  std::recursive_mutex _eventLock;
  std::deque<std::shared_ptr<ISubject>> _eventQueue;
};

}  // namespace velmora

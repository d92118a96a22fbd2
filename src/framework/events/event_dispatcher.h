#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "framework/core/manager.h"
#include "framework/events/base_event.h"
#include "framework/events/event_enum.h"

namespace velmora {

// The app-wide bus. Events wait in a queue and are delivered in the bus's own update, oldest first, together with
// those that their listeners add. A listener's exception ends that frame's delivery; the rest follows in the next.
// DispatchEvent may be called from any thread once the bus exists; everything else belongs to the main thread.
class EventDispatcher : public Manager<EventDispatcher> {
 public:
  using Listener = Action<const BaseEvent&>;

  void AddEventListener(std::string_view type, const Listener& listener);
  void RemoveEventListener(std::string_view type, const Listener& listener);
  // Removes every listener; queued events stay.
  void clearEvent();

  // False, and the event is dropped, when nobody listens now or the bus stays busy for too long.
  bool DispatchEvent(std::string_view type, Args datas = {});
  bool DispatchEvent(std::shared_ptr<const BaseEvent> event);
  template <std::derived_from<BaseEvent> Event>
  bool DispatchEvent(Event event) {
    return DispatchEvent(std::make_shared<const Event>(std::move(event)));
  }

  // Calls the listeners before it returns; false when there are none.
  bool DispatchEventImmediately(std::string_view type, Args datas = {});
  bool DispatchEventImmediately(const BaseEvent& event);

 protected:
  void Update() override;

 private:
  // Held for the whole of a delivery, during which listeners publish and subscribe.
  std::recursive_timed_mutex _eventLock;
  std::map<std::string, Multicast<const BaseEvent&>, std::less<>> _listeners;
  std::deque<std::shared_ptr<const BaseEvent>> _queue;
  // Each bus of the process has its own, so that a list knows the bus that it added to.
  friend class EventSubscriptions;
  static uint64_t NewNumber();
  const uint64_t _number = NewNumber();
};
extern template class Manager<EventDispatcher>;

// The listeners that one owner adds to the bus. Each is taken off again, in the order it was added, when the list is
// cleared or destroyed, so a window that holds one as a member stops hearing when it goes. Once the bus is gone, there
// is nothing to take off, and the list is empty: a bus made after it has none of its listeners. Main thread only, as
// adding and removing are.
class EventSubscriptions {
 public:
  EventSubscriptions() = default;
  EventSubscriptions(const EventSubscriptions&) = delete;
  EventSubscriptions& operator=(const EventSubscriptions&) = delete;
  ~EventSubscriptions() { Clear(); }

  void Add(std::string_view type, const EventDispatcher::Listener& listener);
  void Clear();
  bool Empty() const { return _held.empty() || !OnTheLivingBus(); }

 private:
  bool OnTheLivingBus() const;

  std::vector<std::pair<std::string, EventDispatcher::Listener>> _held;
  uint64_t _bus = 0;
};

}  // namespace velmora

/*
 * Keeps listeners by event name and delivers queued events to them from the main thread's update.
 * One recursive lock covers the queue and the listeners during delivery, so a listener can publish
 * or subscribe from within its own call. Subscription lists remember the number of the bus they
 * added to, which tells them whether their entries still exist.
 */
#include "framework/events/event_dispatcher.h"

#include <atomic>
#include <chrono>

namespace velmora {

// The one instantiation that the header's extern template declaration refers to.
template class Manager<EventDispatcher>;

namespace {

constexpr std::chrono::milliseconds kLockPatience{200};

}  // namespace

void EventDispatcher::AddEventListener(std::string_view type, const Listener& listener) {
  if (!listener) return;
  const std::lock_guard lock(_eventLock);
  _listeners[std::string(type)].Add(listener);
}

void EventDispatcher::RemoveEventListener(std::string_view type, const Listener& listener) {
  const std::lock_guard lock(_eventLock);
  const auto found = _listeners.find(type);
  if (found == _listeners.end()) return;
  found->second.Remove(listener);
  // A name without listeners must not stay in the map, because DispatchEvent takes its presence to
  // mean that somebody listens.
  if (found->second.Empty()) _listeners.erase(found);
}

void EventDispatcher::clearEvent() {
  const std::lock_guard lock(_eventLock);
  _listeners.clear();
}

bool EventDispatcher::DispatchEvent(std::string_view type, Args datas) {
  return DispatchEvent(BaseEvent(type, std::move(datas)));
}

bool EventDispatcher::DispatchEvent(std::shared_ptr<const BaseEvent> event) {
  const std::unique_lock lock(_eventLock, kLockPatience);
  // The lock is tested first, since the map may not be read without it.
  if (!lock || !event || !_listeners.contains(event->type)) return false;
  _queue.push_back(std::move(event));
  return true;
}

bool EventDispatcher::DispatchEventImmediately(std::string_view type, Args datas) {
  return DispatchEventImmediately(BaseEvent(type, std::move(datas)));
}

bool EventDispatcher::DispatchEventImmediately(const BaseEvent& event) {
  const auto found = _listeners.find(event.type);
  if (found == _listeners.end()) return false;
  found->second.Invoke(event);
  return true;
}

void EventDispatcher::Update() {
  const std::unique_lock lock(_eventLock, kLockPatience);
  // The queue is left as it is and waits for the next update.
  if (!lock) return;
  while (!_queue.empty()) {
    // Taken off the queue before delivery, so an event whose listener throws is not delivered
    // again.
    const std::shared_ptr<const BaseEvent> event = std::move(_queue.front());
    _queue.pop_front();
    // Listeners are looked up now, so those added since the event was queued hear it too.
    DispatchEventImmediately(*event);
  }
}

uint64_t EventDispatcher::NewNumber() {
  static std::atomic<uint64_t> last{0};
  // Numbers start at 1, so the 0 of a list that has added nothing matches no bus.
  return ++last;
}

bool EventSubscriptions::OnTheLivingBus() const {
  return EventDispatcher::HasInstance() && EventDispatcher::Instance()._number == _bus;
}

void EventSubscriptions::Add(std::string_view type, const EventDispatcher::Listener& listener) {
  if (!listener) return;
  EventDispatcher& bus = EventDispatcher::Instance();
  // What was added to an earlier bus went with it.
  if (std::exchange(_bus, bus._number) != bus._number) _held.clear();
  bus.AddEventListener(type, listener);
  _held.emplace_back(type, listener);
}

void EventSubscriptions::Clear() {
  // Emptied first, so that a listener that clears its own list while it runs finds nothing left to remove.
  const auto held = std::exchange(_held, {});
  if (!OnTheLivingBus()) return;
  for (const auto& [type, listener] : held) EventDispatcher::Instance().RemoveEventListener(type, listener);
}

}  // namespace velmora

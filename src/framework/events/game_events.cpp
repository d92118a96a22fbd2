/*
 * Keeps listeners by event text and calls them synchronously, reporting a listener's exception
 * instead of passing it on.
 */
#include "framework/events/game_events.h"

#include "framework/core/debug_util.h"

namespace velmora::Game {

void EventDispatcher::AddEvent(std::string_view eventType, const EventAction& method) {
  // The first listener of a text creates its entry.
  _listeners[std::string(eventType)].Add(method);
}

void EventDispatcher::RemoveEvent(std::string_view eventType, const EventAction& method) {
  // The entry stays in the map even when its last listener goes, which is why HasEvent also tests
  // Empty().
  if (const auto found = _listeners.find(eventType); found != _listeners.end()) found->second.Remove(method);
}

bool EventDispatcher::HasEvent(std::string_view eventType) const {
  const auto found = _listeners.find(eventType);
  return found != _listeners.end() && !found->second.Empty();
}

void EventDispatcher::DispatchEvent(std::string_view eventType, const EventData& args) {
  const auto found = _listeners.find(eventType);
  if (found == _listeners.end()) return;
  try {
    found->second.Invoke(args);
  } catch (const std::exception& error) {
    DebugUtil::ReportException("[DispatchEvent] : ", error);
  }
}

}  // namespace velmora::Game

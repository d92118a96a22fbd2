#pragma once

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/callback.h"
#include "framework/core/singleton.h"
#include "framework/events/events_filter.h"
#include "framework/events/game_event_names.h"

namespace velmora {
namespace Game {

// The argument of a game event; each publisher fills the fields it needs: `DispatchEvent(name, {.Integer = 3})`.
struct EventData {
  Arg Data = {};
  int Integer = 0;
  bool Boolean = false;
  std::string String = {};
  std::vector<int> Integers = {};
  std::vector<float> Floats = {};

  // The record, if one of a derived class was published.
  template <class T>
  std::optional<T> As() const {
    return Data.TryGet<T>();
  }
};

// A function without parameters serves as well.
using EventAction = Action<const EventData&>;

// Calls the listeners of a name before DispatchEvent returns. A listener's exception never reaches the publisher; the
// listeners after it miss that event.
class EventDispatcher {
 public:
  void AddEvent(std::string_view eventType, const EventAction& method);
  void RemoveEvent(std::string_view eventType, const EventAction& method);
  void RemoveAllEvent() { _listeners.clear(); }
  bool HasEvent(std::string_view eventType) const;

  void DispatchEvent(std::string_view eventType, const EventData& args = {});
  template <std::derived_from<EventData> Record>
    requires(!std::same_as<Record, EventData>)
  void DispatchEvent(std::string_view eventType, const Record& record) {
    EventData args = record;
    args.Data = record;
    DispatchEvent(eventType, args);
  }

 private:
  std::map<std::string, Multicast<const EventData&>, std::less<>> _listeners;
};

// The game's four synchronous dispatchers and its query bus. Main thread only.
class EventManager : public Singleton<EventManager> {
 public:
  EventDispatcher& UIEvtDispatcher() { return _ui; }
  EventDispatcher& GlobalDispatcher() { return _global; }
  EventDispatcher& M3GameDispatcher() { return _tileMatch; }
  EventDispatcher& ScrewMatchGameDispatcher() { return _screwMatch; }
  EventsFilter& EventFilter() { return _filter; }

 private:
  EventDispatcher _ui;
  EventDispatcher _global;
  EventDispatcher _tileMatch;
  EventDispatcher _screwMatch;
  EventsFilter _filter;
};

}  // namespace Game

// Published with M3_REPLAY_CURR_LEVEL.
struct EventReplayData : Game::EventData {
  enum class Start { Normal, Replay, FailReplay };

  Start StartEnum = Start::Normal;
};

}  // namespace velmora

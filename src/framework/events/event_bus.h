#pragma once

#include <type_traits>

#include "engine/core/callback.h"

namespace velmora::Wardell {

// A synchronous bus on which an event's type is its name.
class EventBus {
 public:
  // An action is held once, however often it registers.
  template <class T>
  static void Register(const std::type_identity_t<Action<const T&>>& action) {
    if (!Handlers<T>().Contains(action)) Handlers<T>().Add(action);
  }

  template <class T>
  static void Unregister(const std::type_identity_t<Action<const T&>>& action) {
    Handlers<T>().Remove(action);
  }

  template <class T>
  static void Notify(const T& eventData) {
    Handlers<T>().Invoke(eventData);
  }

 private:
  template <class T>
  static Multicast<const T&>& Handlers() {
    static auto* const handlers = new Multicast<const T&>();
    return *handlers;
  }
};

namespace Game {

struct EventOnAidStateChange {
  bool state = false;
};

}  // namespace Game
}  // namespace velmora::Wardell

/*
 * Carries typed values through the event queue, in a tuple that listeners reach after casting the
 * event back. The cast must name exactly the types that were sent: an event of <int> is not one of
 * <long>.
 */
#pragma once

#include <string_view>
#include <tuple>

#include "framework/events/event_dispatcher.h"

namespace velmora {

// An event of the global bus with typed values:
//   CommonEvent<int, bool>::DispatchEvent(name, 3, true);     event.As<CommonEvent<int, bool>>().Data2()
template <class... T>
class CommonEvent : public BaseEvent {
 public:
  explicit CommonEvent(std::string_view eventEnum, T... data) : BaseEvent(eventEnum), _data(std::move(data)...) {}

  static bool DispatchEvent(std::string_view eventEnum, T... data) {
    return EventDispatcher::Instance().DispatchEvent(CommonEvent(eventEnum, std::move(data)...));
  }

  const auto& Data() const { return Data1(); }
  // An accessor is compiled only when used, so Data3 on an event with two values is an error only
  // where it is called.
  const auto& Data1() const { return std::get<0>(_data); }
  const auto& Data2() const { return std::get<1>(_data); }
  const auto& Data3() const { return std::get<2>(_data); }
  const auto& Data4() const { return std::get<3>(_data); }
  const auto& Data5() const { return std::get<4>(_data); }

 private:
  std::tuple<T...> _data;
};

}  // namespace velmora

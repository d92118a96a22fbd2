#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/args.h"

namespace velmora {

// An event of the global bus: a name with a list of arguments, or a subclass with typed fields.
class BaseEvent {
 public:
  explicit BaseEvent(std::string_view eventType, Args eventDatas = {})
      : type(eventType), datas(std::move(eventDatas)) {}
  virtual ~BaseEvent() = default;

  // Throws std::bad_cast for an event of another class.
  template <class T>
  const T& As() const {
    return dynamic_cast<const T&>(*this);
  }
  template <class T>
  const T* TryAs() const {
    return dynamic_cast<const T*>(this);
  }

  std::string type;
  Args datas;
};

}  // namespace velmora

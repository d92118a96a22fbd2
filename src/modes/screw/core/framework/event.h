#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/callback.h"
#include "modes/screw/core/framework/reference_pool.h"

// A typed event hub: events are plain objects from the pool, delivered at once to the listeners of their type and
// sub-id, and given back to the pool after delivery.
namespace velmora::ScrewScripts::Framework {

enum class EEventType { Invalid = 0 };

class EventBase : public IReferencePoolObject {
 public:
  void OnCreate() override { EventType = EEventType::Invalid; }

  EEventType EventType = EEventType::Invalid;
};

namespace EventPool {

template <class T>
std::shared_ptr<T> Allocate() {
  return ReferencePool::Allocate<T>();
}
template <class T>
bool Recycle(std::shared_ptr<T> data) {
  return ReferencePool::RecycleAs<T>(std::move(data));
}

}  // namespace EventPool

// The listeners of one event type, by sub-id, each with the event class it takes.
class EEventData {
 public:
  template <class T>
  void AddListener(Action<T&> callback, int subId = -1) {
    if (callback) _handlers[subId].push_back({typeid(T), std::make_shared<Action<T&>>(std::move(callback))});
  }
  template <class T>
  void RemoveListener(const Action<T&>& callback, int subId = -1) {
    const auto list = _handlers.find(subId);
    if (!callback || list == _handlers.end()) return;
    for (auto listener = list->second.begin(); listener != list->second.end(); ++listener) {
      if (listener->type == typeid(T) && *static_cast<const Action<T&>*>(listener->callback.get()) == callback) {
        list->second.erase(listener);
        return;
      }
    }
  }
  // The walk reads the list's length at each step: listeners added meanwhile run, and one that removes itself lets the
  // next one pass.
  template <class T>
  void Dispatch(T& arg1, int subId = -1) {
    for (size_t i = 0;; ++i) {
      const auto list = _handlers.find(subId);
      if (list == _handlers.end() || i >= list->second.size()) return;
      const Listener listener = list->second[i];
      if (listener.type == typeid(T)) (*static_cast<const Action<T&>*>(listener.callback.get()))(arg1);
    }
  }

 private:
  struct Listener {
    std::type_index type;
    std::shared_ptr<const void> callback;
  };

  std::map<int, std::vector<Listener>> _handlers;
};

class Event {
 public:
  template <class T>
  void AddListener(EEventType eventType, Action<T&> handler, int subId = -1) {
    if (!handler) return;
    std::shared_ptr<EEventData>& data = _eventDatas[eventType];
    if (!data) data = std::make_shared<EEventData>();
    data->AddListener<T>(std::move(handler), subId);
  }
  template <class T>
  void RemoveListener(EEventType eventType, const Action<T&>& handler, int subId = -1) {
    const auto found = _eventDatas.find(eventType);
    if (handler && found != _eventDatas.end()) found->second->RemoveListener<T>(handler, subId);
  }
  void RemoveAllListener() { _eventDatas.clear(); }

  // Takes the event over. It goes back to the pool after delivery, unless nobody ever listened for its type.
  template <class T>
  void Dispatch(std::shared_ptr<T> data, int subId = -1) {
    const auto found = _eventDatas.find(data->EventType);
    if (found == _eventDatas.end()) return;
    // Held, so that a listener may remove every listener.
    const std::shared_ptr<EEventData> listeners = found->second;
    listeners->Dispatch<T>(*data, subId);
    EventPool::Recycle<T>(std::move(data));
  }

 private:
  std::map<EEventType, std::shared_ptr<EEventData>> _eventDatas;
};

}  // namespace velmora::ScrewScripts::Framework

#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <typeinfo>

#include "engine/scene/component.h"

namespace velmora {

// An inactive node for a manager's component, named for its class and kept across scenes.
Ref<Node> CreateManagerNode(const std::type_info& type);

// One component for the whole app, made on first use and again if its node has been destroyed. T's constructor must be
// public. Instance() may be called from any thread once the main thread has made it.
//
// A manager that most of the game uses declares Manager<T> instantiated elsewhere, after its class, and instantiates it
// in its own source: each object that asks for it then calls that copy of Instance() and Create() and makes none.
template <class T>
class Manager : public Component {
 public:
  static T& Instance() {
    Manager* manager = Existing();
    return static_cast<T&>(manager ? *manager : Create());
  }

  // Never creates one: for use while everything is being destroyed.
  static bool HasInstance() { return Existing() != nullptr; }

  ~Manager() override {
    Manager* self = this;
    _instance.compare_exchange_strong(self, nullptr);
  }

 protected:
  // Runs after Awake and before the first Instance() returns.
  virtual void InitImmediately() {}

 private:
  static Manager* Existing() {
    Manager* manager = _instance.load(std::memory_order_acquire);
    // Only the scene's own thread may ask whether an object lives.
    const bool destroyed = manager && std::this_thread::get_id() == manager->_thread && manager->IsDestroyed();
    return destroyed ? nullptr : manager;
  }

  static Manager& Create() {
    static std::recursive_mutex creation;
    const std::lock_guard lock(creation);
    if (Manager* manager = Existing()) return *manager;

    // Published before it wakes, so that whatever Awake calls finds this instance instead of making another.
    const Ref<Node> node = CreateManagerNode(typeid(T));
    Manager* manager = node->Add<T>().Get();
    _instance.store(manager, std::memory_order_release);
    node->SetActive(true);
    manager->InitImmediately();
    return *manager;
  }

  static inline std::atomic<Manager*> _instance;
  const std::thread::id _thread = std::this_thread::get_id();
};

}  // namespace velmora

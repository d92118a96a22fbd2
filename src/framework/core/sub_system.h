#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/ref.h"

namespace velmora {

// What a subsystem may ask of its manager; it derives from any of these.
class IInitable {
 public:
  virtual ~IInitable() = default;
  virtual void Init() = 0;
  virtual void Release() = 0;
};

class IStart {
 public:
  virtual ~IStart() = default;
  virtual void Start() = 0;
};

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void Update(float deltaTime) = 0;
};

class IOnApplicationPause {
 public:
  virtual ~IOnApplicationPause() = default;
  // True when the app goes to the background.
  virtual void OnApplicationPause(bool pauseStatus) = 0;
};

// Gives a type one published instance, reached as `T::Instance()`. It stays there after its release, until another
// takes its place.
template <class T>
class IGlobal : public std::enable_shared_from_this<T> {
 public:
  // Throws before the subsystem is registered, and so also inside its own first Init.
  static T& Instance() {
    if (!Published()) throw std::logic_error(NameOfType(typeid(T)) + " is not registered yet");
    return *Published();
  }
  static bool HasInstance() { return Published() != nullptr; }

  void ToGlobal() { Published() = this->shared_from_this(); }
  // Leaves none published, as before the first: HasInstance is false until another is.
  static void Withdraw() { Published().reset(); }

 private:
  static std::shared_ptr<T>& Published() {
    static auto* const published = new std::shared_ptr<T>();
    return *published;
  }
};

// A long-lived service that is not a component. A SubSystemManager makes and drives it.
class SubSystem {
 public:
  virtual ~SubSystem() = default;

  bool Enable = true;
};

template <class T>
class GlobalSystem : public SubSystem, public IGlobal<T> {};

// Creates a subsystem of either family, initialises it and only then publishes it.
template <class T>
std::shared_ptr<T> LaunchSubSystem() {
  auto system = std::make_shared<T>();
  if constexpr (std::is_base_of_v<IInitable, T>) static_cast<IInitable&>(*system).Init();
  if constexpr (requires { system->ToGlobal(); }) system->ToGlobal();
  return system;
}

}  // namespace velmora

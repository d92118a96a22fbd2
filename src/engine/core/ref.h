#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace velmora {

// Thrown when an empty Ref, or one whose object was destroyed, is followed.
class MissingObject : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name of a type as it is written in code, without the game's namespace.
std::string NameOfType(const std::type_info& type);

// Names one object for good: a slot is used again, but never with the same generation.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;

  bool Alive() const { return generation != 0 && generations[slot] == generation; }
  bool IsSet() const { return generation != 0; }
  auto operator<=>(const ObjectId&) const = default;

 private:
  friend class Object;
  static inline uint32_t* generations = nullptr;
};

// Anything that a Ref, Bind or Guard can watch: nodes, components, and any plain class that derives from it.
// Main thread only.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Identity() const { return _identity; }
  // Unique within the run.
  int InstanceId() const { return _instanceId; }
  bool IsDestroyed() const { return !_identity.Alive(); }

 protected:
  Object();
  // Makes every Ref to this object test false before its memory goes.
  void RetireIdentity();

 private:
  ObjectId _identity;
  int _instanceId;
};

[[noreturn]] void ThrowMissingObject(const std::type_info& pointerType, bool destroyed);

// A weak handle. It tests false once its object is destroyed, converts to a pointer that is then null, and throws
// MissingObject when followed. T may be incomplete, or an interface that an Object implements.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(U* object) : _object(object), _id(object ? object->Identity() : ObjectId()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : _object(other.Get()), _id(other.Id()) {}
  Ref(T* object, ObjectId id) : _object(object), _id(object ? id : ObjectId()) {}

  T* Get() const { return _id.Alive() ? _object : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const {
    if (!_id.Alive()) ThrowMissingObject(typeid(T*), _id.IsSet());
    return _object;
  }
  T& operator*() const { return *operator->(); }

  // Empty unless the object is a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()), _id);
  }
  ObjectId Id() const { return _id; }

  // Two Refs compare by identity, which outlasts the object, so a Ref stays a valid key.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return _id == other.Id();
  }
  template <class U>
  auto operator<=>(const Ref<U>& other) const {
    return _id <=> other.Id();
  }
  template <class U>
  bool operator==(U* object) const {
    return Get() == object;
  }
  bool operator==(std::nullptr_t) const { return !_id.Alive(); }

 private:
  T* _object = nullptr;
  ObjectId _id;
};

template <class T>
Ref(T*) -> Ref<T>;

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

}  // namespace velmora

template <class T>
struct std::hash<velmora::Ref<T>> {
  size_t operator()(const velmora::Ref<T>& ref) const {
    return static_cast<size_t>(ref.Id().generation) << 32 | ref.Id().slot;
  }
};

#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <typeinfo>

// A pool of reusable objects, one collection for each exact type. Idle objects belong to the pool; an allocated one
// belongs to its taker until it is recycled.
namespace velmora::ScrewScripts::Framework {

// The hooks of a pooled object, all optional.
class IReferencePoolObject {
 public:
  virtual ~IReferencePoolObject() = default;
  // Once, when the pool makes it.
  virtual void OnCreate() {}
  // Each time the pool takes it back.
  virtual void OnRecycle() {}
  // When the pool lets an idle one go.
  virtual void OnDispose() {}
};

// The idle objects of one type, oldest first, and counts of what has happened to them.
class ReferenceCollection {
 public:
  using Factory = std::function<std::shared_ptr<void>()>;
  using Hooks = IReferencePoolObject* (*)(void* object);

  ReferenceCollection(const std::type_info& referenceType, Factory create, Hooks hooks, int capacity = 50);

  // Nothing, logged, for another type.
  std::shared_ptr<void> Allocate(const std::type_info& type);
  // False, logged, for an object of another exact type, or when the pool is full; the object then stays its holder's.
  bool Recycle(std::shared_ptr<void> object, const std::type_info& type);
  // False when the pool reached its capacity before all were made; the one that reached it stays.
  bool Add(int count);
  void Remove(int count);
  // Lets every idle object go.
  void Dispose();
  // A negative capacity keeps any number.
  void SetCapacity(int capacity) { _capacity = capacity; }
  std::shared_ptr<void> Create();

  const std::type_info& ReferenceType() const { return *_referenceType; }
  int UnusedReferenceCount() const { return static_cast<int>(_references.size()); }
  int UsingReferenceCount() const { return _usingReferenceCount; }
  int AllocateReferenceCount() const { return _allocateReferenceCount; }
  int RecycleReferenceCount() const { return _recycleReferenceCount; }
  int AddReferenceCount() const { return _addReferenceCount; }

 private:
  bool Full() const { return _capacity >= 0 && UnusedReferenceCount() >= _capacity; }

  std::deque<std::shared_ptr<void>> _references;
  const std::type_info* _referenceType;
  Factory _create;
  Hooks _hooks;
  int _capacity;
  int _usingReferenceCount = 0;
  int _allocateReferenceCount = 0;
  int _recycleReferenceCount = 0;
  int _addReferenceCount = 0;
};

// The process's collections, one per type, each made on its first use with a capacity of 50.
namespace ReferencePool {

inline constexpr int DefaultCapacity = 50;

namespace detail {
ReferenceCollection* Find(const std::type_info& type);
ReferenceCollection& Emplace(const std::type_info& type, ReferenceCollection::Factory create,
                             ReferenceCollection::Hooks hooks);
}  // namespace detail

template <class T>
ReferenceCollection& GetReferenceCollection() {
  if (ReferenceCollection* found = detail::Find(typeid(T))) return *found;
  return detail::Emplace(
      typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); },
      [](void* object) -> IReferencePoolObject* {
        if constexpr (std::is_base_of_v<IReferencePoolObject, T>) {
          return static_cast<T*>(object);
        } else {
          return nullptr;
        }
      });
}
// Null, logged, for a type that the pool has never seen: it cannot make one.
ReferenceCollection* GetReferenceCollection(const std::type_info& type);

template <class T>
void PreLoad(int count, int capacity = DefaultCapacity) {
  ReferenceCollection& collection = GetReferenceCollection<T>();
  collection.SetCapacity(capacity);
  collection.Add(count);
}

template <class T>
std::shared_ptr<T> Allocate() {
  return std::static_pointer_cast<T>(GetReferenceCollection<T>().Allocate(typeid(T)));
}
std::shared_ptr<void> Allocate(const std::type_info& type);

// By the object's own run-time type, or as a T, which must be its exact type.
template <class T>
bool Recycle(std::shared_ptr<T> object) {
  const std::type_info& type = typeid(*object);
  ReferenceCollection* collection = GetReferenceCollection(type);
  return collection && collection->Recycle(std::move(object), type);
}
template <class T>
bool RecycleAs(std::shared_ptr<T> object) {
  const std::type_info& type = typeid(*object);
  return GetReferenceCollection<T>().Recycle(std::move(object), type);
}

template <class T>
bool Add(int count) {
  return GetReferenceCollection<T>().Add(count);
}
template <class T>
void Remove(int count) {
  GetReferenceCollection<T>().Remove(count);
}
template <class T>
void Dispose() {
  GetReferenceCollection<T>().Dispose();
}
void Dispose(const std::type_info& type);
// Lets every idle object go and forgets every collection.
void DisposeAll();

}  // namespace ReferencePool
}  // namespace velmora::ScrewScripts::Framework

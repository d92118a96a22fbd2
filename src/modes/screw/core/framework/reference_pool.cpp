/*
 * Stores idle objects by exact type and hands them out again, oldest first. The typed templates
 * supply a factory and a hook lookup when they make a collection, since the objects are kept as
 * shared_ptr<void> and have lost their type. Calls that take only a type_info can therefore use
 * existing collections but not make one. Nothing here locks, so calls from several threads must
 * not overlap.
 */
#include "modes/screw/core/framework/reference_pool.h"

#include <vector>

#include "engine/core/ref.h"
#include "framework/core/debug_util.h"

namespace velmora::ScrewScripts::Framework {
namespace {

void LogWrongType(const std::type_info& object, const std::type_info& pool) {
  DebugUtil::LogError("类型不一致，对象类型：{0}，池子类型：{1}", NameOfType(object), NameOfType(pool));
}

// In the order of first use.
std::vector<std::unique_ptr<ReferenceCollection>>& Collections() {
  // Held by unique_ptr so that pointers and references to a collection stay valid when the vector
  // grows.
  static std::vector<std::unique_ptr<ReferenceCollection>> collections;
  return collections;
}

}  // namespace

ReferenceCollection::ReferenceCollection(const std::type_info& referenceType, Factory create, Hooks hooks, int capacity)
    : _referenceType(&referenceType), _create(std::move(create)), _hooks(hooks), _capacity(capacity) {}

// OnCreate runs here alone; a reused object comes back as its last user and OnRecycle left it.
std::shared_ptr<void> ReferenceCollection::Create() {
  std::shared_ptr<void> object = _create();
  if (IReferencePoolObject* hooks = _hooks(object.get())) hooks->OnCreate();
  ++_addReferenceCount;
  return object;
}

// Fresh and reused objects both count as allocated, but only fresh ones as added: Allocate,
// Recycle, Allocate on an empty pool gives 2 allocated, 1 added and 1 in use.
std::shared_ptr<void> ReferenceCollection::Allocate(const std::type_info& type) {
  if (type != *_referenceType) {
    LogWrongType(type, *_referenceType);
    return nullptr;
  }
  ++_usingReferenceCount;
  ++_allocateReferenceCount;
  if (_references.empty()) return Create();
  std::shared_ptr<void> object = std::move(_references.front());
  _references.pop_front();
  return object;
}

bool ReferenceCollection::Recycle(std::shared_ptr<void> object, const std::type_info& type) {
  if (type != *_referenceType) {
    LogWrongType(type, *_referenceType);
    return false;
  }
  // The counts change before the capacity check, so an object refused by a full pool still counts
  // as returned, though its OnRecycle does not run.
  --_usingReferenceCount;
  ++_recycleReferenceCount;
  if (Full()) {
    DebugUtil::LogError("池子容量已满，无法回收，直接释放，池子类型：{0}", NameOfType(*_referenceType));
    return false;
  }
  // Looked up before the move below, which leaves object empty.
  IReferencePoolObject* hooks = _hooks(object.get());
  _references.push_back(std::move(object));
  if (hooks) hooks->OnRecycle();
  return true;
}

bool ReferenceCollection::Add(int count) {
  for (int i = 0; i < count; ++i) {
    _references.push_back(Create());
    // With capacity 3 and 1 idle, Add(5) makes two and stops.
    if (Full()) return false;
  }
  return true;
}

void ReferenceCollection::Remove(int count) {
  for (int i = 0; i < count && !_references.empty(); ++i) _references.pop_front();
}

void ReferenceCollection::Dispose() {
  while (!_references.empty()) {
    // Each object leaves the queue before its hook runs, and the loop tests the queue afresh, so
    // one recycled by a hook is let go too. Objects in use are not touched.
    const std::shared_ptr<void> object = std::move(_references.front());
    _references.pop_front();
    if (IReferencePoolObject* hooks = _hooks(object.get())) hooks->OnDispose();
  }
}

namespace ReferencePool {

ReferenceCollection* detail::Find(const std::type_info& type) {
  for (const auto& collection : Collections()) {
    if (collection->ReferenceType() == type) return collection.get();
  }
  return nullptr;
}

// Does not look for an existing collection; the caller must have had null from Find, or the type
// gets a second one that Find never reaches.
ReferenceCollection& detail::Emplace(const std::type_info& type, ReferenceCollection::Factory create,
                                     ReferenceCollection::Hooks hooks) {
  return *Collections().emplace_back(
      std::make_unique<ReferenceCollection>(type, std::move(create), hooks, DefaultCapacity));
}

ReferenceCollection* GetReferenceCollection(const std::type_info& type) {
  ReferenceCollection* found = detail::Find(type);
  if (!found) DebugUtil::LogError("类型错误，不能为null");
  return found;
}

std::shared_ptr<void> Allocate(const std::type_info& type) {
  ReferenceCollection* collection = GetReferenceCollection(type);
  return collection ? collection->Allocate(type) : nullptr;
}

void Dispose(const std::type_info& type) {
  if (ReferenceCollection* collection = GetReferenceCollection(type)) collection->Dispose();
}

void DisposeAll() {
  for (const auto& collection : Collections()) collection->Dispose();
  // Ends every collection pointer given out earlier. The next typed call starts again with zero
  // counts and the default capacity.
  Collections().clear();
}

}  // namespace ReferencePool
}  // namespace velmora::ScrewScripts::Framework

/*
 * Gives each Object a slot and a generation, and raises the slot's generation when the object
 * goes, so that ids copied earlier stop matching. Freed slots are handed out again. One table
 * serves all Objects, without a lock.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

struct SlotTable {
  std::vector<uint32_t> generations;
  std::vector<uint32_t> unused;
  int lastInstanceId = 0;
};

// Never freed: static objects hold Refs while the program ends.
SlotTable& Table() {
  static auto* table = new SlotTable;
  return *table;
}

}  // namespace

std::string NameOfType(const std::type_info& type) {
  constexpr std::string_view kHiddenScopes[] = {"velmora::", "(anonymous namespace)::"};
  if (type == typeid(std::string)) return "string";

  // __cxa_demangle returns malloc memory, or null on failure, when the raw name is used.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  std::string name = readable ? readable.get() : type.name();
  for (const std::string_view scope : kHiddenScopes) {
    for (size_t at = name.find(scope); at != std::string::npos; at = name.find(scope)) name.erase(at, scope.size());
  }
  return name;
}

Object::Object() {
  SlotTable& table = Table();
  if (table.unused.empty()) {
    table.unused.push_back(static_cast<uint32_t>(table.generations.size()));
    // Starts at 1 because generation 0 marks an empty id.
    table.generations.push_back(1);
    // push_back may have moved the array that ObjectId::Alive reads.
    ObjectId::generations = table.generations.data();
  }
  _identity.slot = table.unused.back();
  _identity.generation = table.generations[_identity.slot];
  table.unused.pop_back();
  _instanceId = ++table.lastInstanceId;
}

Object::~Object() { RetireIdentity(); }

void Object::RetireIdentity() {
  // A derived class may retire the identity early; the destructor's second call must not touch a
  // slot that another Object may hold by then.
  if (IsDestroyed()) return;
  SlotTable& table = Table();
  // A slot whose count has come round is not used again.
  if (++table.generations[_identity.slot] != 0) table.unused.push_back(_identity.slot);
}

void ThrowMissingObject(const std::type_info& pointerType, bool destroyed) {
  std::string name = NameOfType(pointerType);
  // The type is a pointer, as in "Object*", so this drops the star.
  name.pop_back();
  throw MissingObject(destroyed ? "followed a Ref to a destroyed " + name : "followed an empty Ref to a " + name);
}

}  // namespace velmora

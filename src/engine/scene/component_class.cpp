/*
 * Keeps one record for each component class and finds it by name. ClassOf creates a record on
 * first use through NewComponentClass; only RegisterComponentClass makes it findable by name.
 */
#include "engine/scene/component_class.h"

#include <deque>
#include <map>

#include "engine/core/log.h"

namespace velmora {
namespace {

// A deque, because adding at its end leaves earlier records in place, and `byName` and ClassOf
// hold their addresses.
struct Registry {
  std::deque<ComponentClass> classes;
  std::map<std::string, const ComponentClass*, std::less<>> byName;
};

// Never freed: components may outlast every static object.
Registry& Classes() {
  static auto* registry = new Registry;
  return *registry;
}

}  // namespace

void MethodTable::AddErased(std::string_view name, Method method) {
  // The latest entry wins, so a derived class can replace a method its base listed under the same
  // name.
  std::erase_if(_methods, [name](const auto& entry) { return entry.first == name; });
  _methods.emplace_back(name, std::move(method));
}

const MethodTable::Method* MethodTable::Find(std::string_view name) const {
  for (const auto& [candidate, method] : _methods) {
    if (candidate == name) return &method;
  }
  return nullptr;
}

ComponentClass& detail::NewComponentClass(const std::type_info& type, Component* (*create)(), const FieldList& fields,
                                          void (*describeMethods)(MethodTable&)) {
  ComponentClass& added = Classes().classes.emplace_back();
  added.name = NameOfType(type);
  added.create = create;
  added.fields = &fields;
  describeMethods(added.methods);
  return added;
}

void detail::RegisterComponentClass(const ComponentClass& type, std::string_view name) {
  // An existing entry is kept: registering the same class again does nothing, another class
  // throws.
  const auto entry = Classes().byName.emplace(name.empty() ? type.name : name, &type).first;
  if (entry->second != &type) throw EngineError("two component classes are named {}", entry->first);
}

const ComponentClass* FindComponentClass(std::string_view name) {
  const auto found = Classes().byName.find(name);
  return found == Classes().byName.end() ? nullptr : found->second;
}

}  // namespace velmora

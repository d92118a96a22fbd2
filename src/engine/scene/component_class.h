#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/args.h"
#include "engine/data/fields.h"

// Lists the methods that can be called by name, in the public section of a component. Their parameters, if any, are
// read from the call's Args.
#define METHODS(Class, ...)                                      \
  static void DescribeMethods(::velmora::MethodTable& methods) { \
    VELMORA_RESCAN(VELMORA_ADD_METHOD(Class, __VA_ARGS__))       \
  }                                                              \
  static_assert(true)

// The methods of `Base`, then the class's own.
#define DERIVED_METHODS(Class, Base, ...)                        \
  static void DescribeMethods(::velmora::MethodTable& methods) { \
    Base::DescribeMethods(methods);                              \
    VELMORA_RESCAN(VELMORA_ADD_METHOD(Class, __VA_ARGS__))       \
  }                                                              \
  static_assert(true)

#define VELMORA_ADD_METHOD(Class, method, ...) \
  methods.Add(#method, &Class::method);        \
  __VA_OPT__(VELMORA_ADD_NEXT_METHOD VELMORA_PARENTHESES(Class, __VA_ARGS__))
#define VELMORA_ADD_NEXT_METHOD() VELMORA_ADD_METHOD

namespace velmora {

class Component;

class MethodTable {
 public:
  using Method = std::function<void(Component&, const Args&)>;

  template <class C, class R, class... A>
  void Add(std::string_view name, R (C::*method)(A...)) {
    AddErased(name, [method](Component& component, [[maybe_unused]] const Args& args) {
      [&]<size_t... I>(std::index_sequence<I...>) {
        (static_cast<C&>(component).*method)(args.Get<std::remove_cvref_t<A>>(I)...);
      }(std::index_sequence_for<A...>());
    });
  }
  const Method* Find(std::string_view name) const;

 private:
  void AddErased(std::string_view name, Method method);

  std::vector<std::pair<std::string_view, Method>> _methods;
};

// What the engine knows of a class of components.
struct ComponentClass {
  std::string name;
  // Null for a class whose constructor needs arguments; such a component is left out of clones.
  Component* (*create)() = nullptr;
  const FieldList* fields = nullptr;
  MethodTable methods;
};

namespace detail {

ComponentClass& NewComponentClass(const std::type_info& type, Component* (*create)(), const FieldList& fields,
                                  void (*describeMethods)(MethodTable&));
void RegisterComponentClass(const ComponentClass& type, std::string_view name);

}  // namespace detail

template <class T>
const ComponentClass& ClassOf() {
  static const ComponentClass& kClass = []() -> ComponentClass& {
    Component* (*create)() = nullptr;
    if constexpr (std::is_default_constructible_v<T>) create = []() -> Component* { return new T; };
    return detail::NewComponentClass(typeid(T), create, FieldsOf<T>(), &T::DescribeMethods);
  }();
  return kClass;
}

// Makes a class known by its own name, or by the one given.
template <class T>
void RegisterComponent(std::string_view name = {}) {
  static_assert(std::is_default_constructible_v<T>);
  detail::RegisterComponentClass(ClassOf<T>(), name);
}

template <class... T>
void RegisterComponents() {
  (RegisterComponent<T>(), ...);
}

// Null for a name that was never registered.
const ComponentClass* FindComponentClass(std::string_view name);

}  // namespace velmora

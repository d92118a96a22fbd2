#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace velmora {

// Whose life a callback depends on: an Object, something held by shared_ptr (also through `this`, if it derives from
// enable_shared_from_this), or any other pointer, which is taken to last for the whole run.
class Lifetime {
 public:
  Lifetime() = default;
  template <class T>
  Lifetime(T* owner) : _address(AddressOf(owner)), _gone(owner == nullptr) {
    if (!owner) return;
    if constexpr (std::is_base_of_v<Object, T>) {
      _id = owner->Identity();
    } else if constexpr (requires { owner->weak_from_this(); }) {
      _shared = owner->weak_from_this();
      _isShared = !_shared.expired();
    }
  }
  template <class T>
  Lifetime(const Ref<T>& owner) : _address(AddressOf(owner.Get())), _id(owner.Id()), _gone(!owner) {}
  template <class T>
  Lifetime(const std::shared_ptr<T>& owner) : _address(AddressOf(owner.get())), _shared(owner), _isShared(true) {}
  template <class T>
  Lifetime(const std::weak_ptr<T>& owner) : Lifetime(owner.lock()) {}

  bool Ended() const { return _gone || (_id.IsSet() && !_id.Alive()) || (_isShared && _shared.expired()); }
  // Keeps a shared owner alive for the length of a call.
  std::shared_ptr<const void> Hold() const { return _isShared ? _shared.lock() : nullptr; }
  // Null when there is no owner.
  const void* Address() const { return _address; }
  // Tells an owner from a dead one that had the same address.
  bool SameOwner(const Lifetime& other) const { return _address == other._address && Ended() == other.Ended(); }

 private:
  template <class T>
  static const void* AddressOf(T* owner) {
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<const void*>(owner);
    } else {
      return owner;
    }
  }

  const void* _address = nullptr;
  ObjectId _id;
  std::weak_ptr<const void> _shared;
  bool _isShared = false;
  bool _gone = false;
};

namespace detail {

// The bytes of a pointer to a function or method; all zero for a lambda.
using FunctionKey = std::array<uintptr_t, 2>;

template <class F>
FunctionKey KeyOf(F function) {
  static_assert(sizeof function <= sizeof(FunctionKey));
  FunctionKey key{};
  std::memcpy(key.data(), &function, sizeof function);
  return key;
}

struct CallbackBody {
  virtual ~CallbackBody() = default;

  Lifetime owner;
  FunctionKey key{};
};

bool SameCallback(const CallbackBody* a, const CallbackBody* b);

template <class R, class... A>
struct Invoker : CallbackBody {
  virtual R Call(A... args) = 0;
};

template <class F, class R, class... A>
struct FunctionInvoker final : Invoker<R, A...> {
  explicit FunctionInvoker(F f) : function(std::move(f)) {}
  R Call(A... args) override {
    if constexpr (std::is_invocable_v<F&, A...>) {
      return static_cast<R>(function(std::forward<A>(args)...));
    } else {
      return static_cast<R>(function());
    }
  }

  F function;
};

template <class T, class Method>
struct MethodCall {
  template <class... A>
  auto operator()(A&&... args) const
      -> decltype((std::declval<T*>()->*std::declval<Method>())(std::forward<A>(args)...)) {
    return (receiver->*method)(std::forward<A>(args)...);
  }

  T* receiver;
  Method method;
};

template <class F, class R, class... A>
concept CallableAs = std::is_invocable_r_v<R, F&, A...> || std::is_invocable_r_v<R, F&>;

}  // namespace detail

// What Bind and Guard give: a function with an owner. It converts to any Callback that the function fits.
template <class F>
struct Owned {
  template <class... A>
  auto operator()(A&&... args) const -> std::invoke_result_t<F&, A...> {
    if (owner.Ended()) return std::invoke_result_t<F&, A...>();
    const auto held = owner.Hold();
    return function(std::forward<A>(args)...);
  }

  Lifetime owner;
  detail::FunctionKey key;
  mutable F function;
};

// Ties a lambda to an owner: it is skipped once the owner is gone.
template <class F>
Owned<F> Guard(Lifetime owner, F function) {
  return {std::move(owner), {}, std::move(function)};
}

// A method of a receiver (pointer, Ref or shared_ptr), skipped once the receiver is gone and never keeping it alive.
// Compares equal by receiver and method. Further arguments are passed before those of the call.
template <class Receiver, class Method, class... Leading>
  requires std::is_member_function_pointer_v<Method>
auto Bind(const Receiver& receiver, Method method, Leading... leading) {
  using T = std::remove_reference_t<decltype(*receiver)>;
  const detail::MethodCall<T, Method> call{receiver ? &*receiver : nullptr, method};
  if constexpr (sizeof...(Leading) == 0) {
    return Owned<detail::MethodCall<T, Method>>{receiver, detail::KeyOf(method), call};
  } else {
    auto bound = std::bind_front(call, std::move(leading)...);
    return Owned<decltype(bound)>{receiver, detail::KeyOf(method), std::move(bound)};
  }
}

template <class Signature>
class Callback;

// A function to call later: a lambda, a plain function, Bind(...), Guard(...) or nothing. Calling one that is empty or
// has lost its owner does nothing and gives R(). A function that takes no arguments fits every signature. Copies
// compare equal, and a callback may be replaced or destroyed while it runs.
template <class R, class... A>
class Callback<R(A...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  template <class F>
    requires(!std::is_same_v<F, Callback> && detail::CallableAs<F, R, A...>)
  Callback(F function) {
    if constexpr (std::is_pointer_v<F>) {
      if (function) Set(function, {}, detail::KeyOf(function));
    } else if constexpr (requires { function.Body(); }) {
      if (function) Set(function, function.Body()->owner, function.Body()->key);
    } else if constexpr (requires { function.target_type(); }) {
      if (function) Set(std::move(function), {}, {});
    } else {
      Set(std::move(function), {}, {});
    }
  }

  template <class F>
    requires detail::CallableAs<F, R, A...>
  Callback(Owned<F> owned) {
    Set(std::move(owned.function), std::move(owned.owner), owned.key);
  }

  R operator()(A... args) const {
    if (Expired()) return R();
    const auto body = _body;
    const auto held = body->owner.Hold();
    return static_cast<detail::Invoker<R, A...>&>(*body).Call(std::forward<A>(args)...);
  }

  explicit operator bool() const { return _body != nullptr; }
  // Empty, or its owner is gone.
  bool Expired() const { return !_body || _body->owner.Ended(); }
  bool operator==(const Callback& other) const { return detail::SameCallback(_body.get(), other._body.get()); }
  const std::shared_ptr<detail::CallbackBody>& Body() const { return _body; }

 private:
  template <class F>
  void Set(F function, Lifetime owner, detail::FunctionKey key) {
    // Converting from the base pointer keeps shared_ptr from being instantiated for every lambda.
    _body.reset(static_cast<detail::CallbackBody*>(new detail::FunctionInvoker<F, R, A...>(std::move(function))));
    _body->owner = std::move(owner);
    _body->key = key;
  }

  std::shared_ptr<detail::CallbackBody> _body;
};

template <class... A>
using Action = Callback<void(A...)>;

template <class T>
inline constexpr bool kIsCallback = false;
template <class Signature>
inline constexpr bool kIsCallback<Callback<Signature>> = true;

// The part of Multicast that does not depend on the arguments.
class ListenerList {
 public:
  void Clear() { _listeners = nullptr; }
  // Removes every listener bound to or guarded by this owner.
  void RemoveOwner(const Lifetime& owner);
  // Listeners whose owner is gone do not count.
  int Count() const;
  bool Empty() const { return Count() == 0; }
  explicit operator bool() const { return !Empty(); }

 protected:
  using Listeners = std::vector<std::shared_ptr<detail::CallbackBody>>;

  void AddBody(const std::shared_ptr<detail::CallbackBody>& body);
  bool RemoveBody(const detail::CallbackBody* body);
  bool ContainsBody(const detail::CallbackBody* body) const;

  // Replaced on every change, so that a call in progress keeps the list it began with.
  std::shared_ptr<const Listeners> _listeners;
};

// Listeners called in the order they were added. A call reaches those who listened when it began and still live, so a
// listener may add, remove, or destroy the list itself.
template <class... A>
class Multicast : public ListenerList {
 public:
  void Add(const Action<A...>& listener) { AddBody(listener.Body()); }
  // Removes the last equal listener.
  bool Remove(const Action<A...>& listener) { return RemoveBody(listener.Body().get()); }
  bool Contains(const Action<A...>& listener) const { return ContainsBody(listener.Body().get()); }
  void operator+=(const Action<A...>& listener) { Add(listener); }
  void operator-=(const Action<A...>& listener) { Remove(listener); }

  void Invoke(A... args) const {
    const auto listeners = _listeners;
    if (!listeners) return;
    for (const auto& listener : *listeners) {
      if (listener->owner.Ended()) continue;
      const auto held = listener->owner.Hold();
      static_cast<detail::Invoker<void, A...>&>(*listener).Call(args...);
    }
  }
  void operator()(A... args) const { Invoke(args...); }
};

}  // namespace velmora

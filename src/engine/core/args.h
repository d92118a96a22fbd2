#pragma once

#include <any>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ref.h"

namespace velmora {

// Thrown when an argument is missing or of another type than the one asked for.
class BadArgument : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Args;

namespace detail {

template <class T>
inline constexpr bool kIsSharedPtr = false;
template <class T>
inline constexpr bool kIsSharedPtr<std::shared_ptr<T>> = true;

template <class T>
concept WholeNumber = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;

}  // namespace detail

// One value of any type. Texts are kept as std::string, scene objects as Refs and functions without parameters as
// Action<>; any other function must be wrapped in its Callback type by the caller.
// Reading converts between whole numbers and enums, from any number to a float, from a shared_ptr to one of a base
// class, between Refs of related classes, and from null to an empty Ref, pointer or callback.
class Arg {
 public:
  Arg() = default;
  template <class T>
    requires(!std::is_same_v<T, Arg> && !std::is_same_v<T, Args>)
  Arg(T value) {
    if constexpr (std::is_null_pointer_v<T>) {
      return;
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
      _value = std::string(std::move(value));
    } else if constexpr (kIsRef<T>) {
      _value = Ref<Object>(dynamic_cast<Object*>(value.Get()), value.Id());
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, Object*>) {
      _value = Ref<Object>(value);
    } else if constexpr (!kIsCallback<T> && std::is_invocable_v<T&>) {
      _value = Callback<std::invoke_result_t<T&>()>(std::move(value));
    } else {
      if constexpr (detail::WholeNumber<T>) _whole = static_cast<int64_t>(value);
      if constexpr (detail::kIsSharedPtr<T>) {
        if (!value) return;
        _shared = value;
        _throwPointer = [](const std::any& held) { throw std::any_cast<const T&>(held).get(); };
      }
      _value = std::move(value);
    }
  }

  bool IsNull() const { return !_value.has_value(); }
  template <class T>
  bool Is() const {
    return !IsNull() && TryGet<T>().has_value();
  }
  template <class T>
  T Get() const {
    if (auto value = TryGet<T>()) return *std::move(value);
    ThrowWrongType(typeid(T), -1);
  }

  template <class T>
  std::optional<T> TryGet() const {
    if (const T* exact = std::any_cast<T>(&_value)) return *exact;
    if constexpr (kIsRef<T> || kIsCallback<T> || detail::kIsSharedPtr<T>) {
      if (IsNull()) return T();
    }
    if constexpr (detail::WholeNumber<T>) {
      if (_whole && static_cast<int64_t>(static_cast<T>(*_whole)) == *_whole) return static_cast<T>(*_whole);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (const auto number = Number()) return static_cast<T>(*number);
    } else if constexpr (kIsRef<T>) {
      if (const auto* object = std::any_cast<Ref<Object>>(&_value)) {
        const T cast = object->As<std::remove_pointer_t<decltype(T().Get())>>();
        if (cast || !*object) return cast;
      }
    } else if constexpr (detail::kIsSharedPtr<T>) {
      // Catching is the only way to find a base class of a type known at run time alone.
      try {
        if (_throwPointer) _throwPointer(_value);
      } catch (typename T::element_type* base) {
        return T(_shared, base);
      } catch (...) {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Texts, numbers and truth values as they read; anything else as the name of its type.
  std::string ToString() const;

 private:
  friend class Args;

  std::optional<double> Number() const;
  [[noreturn]] void ThrowWrongType(const std::type_info& wanted, int index) const;

  std::any _value;
  std::optional<int64_t> _whole;
  std::shared_ptr<const void> _shared;
  void (*_throwPointer)(const std::any&) = nullptr;
};

// The parameters of a window, a state or an event: `Open(path, {levelId, "home", onClose})`, `args.Get<int>(0)`.
class Args {
 public:
  Args() = default;
  Args(std::initializer_list<Arg> values) : _values(values) {}

  int Size() const { return static_cast<int>(_values.size()); }
  bool Empty() const { return _values.empty(); }
  const Arg& operator[](int index) const;
  auto begin() const { return _values.begin(); }
  auto end() const { return _values.end(); }

  template <class T>
  T Get(int index) const {
    const Arg& arg = (*this)[index];
    if (auto value = arg.TryGet<T>()) return *std::move(value);
    arg.ThrowWrongType(typeid(T), index);
  }
  // The fallback stands in for an absent or null argument; one of the wrong type still throws.
  template <class T>
  T GetOr(int index, T fallback = T()) const {
    return Has(index) ? Get<T>(index) : fallback;
  }
  template <class T>
  std::optional<T> TryGet(int index) const {
    return Has(index) ? (*this)[index].TryGet<T>() : std::nullopt;
  }
  template <class T>
  bool Is(int index) const {
    return Has(index) && (*this)[index].Is<T>();
  }
  // Present and not null.
  bool Has(int index) const { return index >= 0 && index < Size() && !_values[index].IsNull(); }

  Args& Add(Arg value);
  Args& Append(const Args& more);
  // All but the first `count`.
  Args Skip(int count) const;

 private:
  std::vector<Arg> _values;
};

}  // namespace velmora

#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

// A place where a lower layer waits for a higher one to be plugged in.
class Socket {
 public:
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Every port that is still inert and every slot that is still empty ("HomePopups/DailyBonus"), sorted.
  static std::vector<std::string> Unwired();

 protected:
  explicit Socket(std::string_view name);
  virtual ~Socket();

  virtual void ListUnwired(std::vector<std::string>& names) const = 0;
  [[noreturn]] void ThrowNoSuchSlot(std::string_view slot) const;
  const std::string& Name() const { return _name; }

 private:
  std::string _name;
};

// A small interface owned by its caller. T's own virtual functions are the inert default:
//
//   struct AnalyticsPort { virtual ~AnalyticsPort() = default; virtual void LevelWon(int level) {} };
//   inline Port<AnalyticsPort> analytics{"Analytics"};     // the caller: analytics->LevelWon(3);
//   analytics.Emplace<RealAnalytics>();                    // the provider's Register function
//
// A port to what a phone or an outside service supplies answers with a working stand-in instead, such as the desktop's
// form, until another is plugged in; it is never listed as unwired:
//
//   inline Port<Clipboard, DesktopClipboard> clipboard{"Clipboard"};
template <class T, class Fallback = T>
class Port final : public Socket {
 public:
  explicit Port(std::string_view name) : Socket(name) {}

  T& operator*() { return _provider ? *_provider : _fallback; }
  T* operator->() { return &**this; }
  bool IsWired() const { return _provider != nullptr; }
  // The provider in the stand-in's form, for a test to script it. Throws std::bad_cast while another form is set.
  Fallback& StandIn() { return dynamic_cast<Fallback&>(**this); }

  // Null makes the port inert again.
  void Set(std::shared_ptr<T> provider) { _provider = std::move(provider); }
  // What Set or Emplace last gave it, to be given back later; null while it is inert.
  std::shared_ptr<T> Provider() const { return _provider; }
  template <class Provider, class... Arguments>
  Provider& Emplace(Arguments&&... arguments) {
    auto provider = std::make_shared<Provider>(std::forward<Arguments>(arguments)...);
    _provider = provider;
    return *provider;
  }

 private:
  void ListUnwired(std::vector<std::string>& names) const override {
    if (!IsWired() && std::is_same_v<T, Fallback>) names.push_back(Name());
  }

  Fallback _fallback;
  std::shared_ptr<T> _provider;
};

// A hub's ordered list of named places, each filled by the feature of that name:
//
//   inline Slots<std::function<bool()>> homePopups{"HomePopups", {"DailyBonus", "RateUs"}};
//   homePopups.Fill("RateUs", TryShowRateUs);
//   for (const auto& tryShow : homePopups.Filled()) ...
template <class T>
class Slots final : public Socket {
 public:
  Slots(std::string_view name, std::initializer_list<std::string_view> order) : Socket(name) {
    for (const std::string_view slot : order) _slots.push_back({std::string(slot), std::nullopt});
  }

  // Replaces what the slot held. An unknown name is an EngineError.
  void Fill(std::string_view name, T value) {
    for (Slot& slot : _slots) {
      if (slot.name != name) continue;
      slot.value = std::move(value);
      return;
    }
    ThrowNoSuchSlot(name);
  }

  // Leaves the slot empty, as nothing had filled it. An unknown name is an EngineError.
  void Empty(std::string_view name) {
    for (Slot& slot : _slots) {
      if (slot.name != name) continue;
      slot.value.reset();
      return;
    }
    ThrowNoSuchSlot(name);
  }

  // Null while the slot is empty or unknown.
  const T* Find(std::string_view name) const {
    for (const Slot& slot : _slots) {
      if (slot.name == name && slot.value) return &*slot.value;
    }
    return nullptr;
  }

  // The values of the filled slots, in the hub's order.
  std::vector<T> Filled() const {
    std::vector<T> values;
    for (const Slot& slot : _slots) {
      if (slot.value) values.push_back(*slot.value);
    }
    return values;
  }

  // Calls `each` with the value of every filled slot, in the hub's order, without building a list. Each value is
  // copied before its call, so a call may refill its own slot.
  template <class F>
  void ForEachFilled(F&& each) const {
    for (size_t i = 0; i < _slots.size(); ++i) {
      if (!_slots[i].value) continue;
      const T value = *_slots[i].value;
      each(value);
    }
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Slot& slot : _slots) names.push_back(slot.name);
    return names;
  }

 private:
  struct Slot {
    std::string name;
    std::optional<T> value;
  };

  void ListUnwired(std::vector<std::string>& names) const override {
    for (const Slot& slot : _slots) {
      if (!slot.value) names.push_back(Name() + "/" + slot.name);
    }
  }

  std::vector<Slot> _slots;
};

}  // namespace velmora

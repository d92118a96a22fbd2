#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/wiring.h"

namespace velmora {

// Puts back, when it goes, what a hub's slots held when it came. The game is wired once a process: a test that fills
// slots with stand-ins of its own would otherwise leave them to every test after it in the same process.
template <class T>
class KeptSlots {
 public:
  explicit KeptSlots(Slots<T>& slots) : _slots(slots) {
    for (const std::string& name : slots.Names()) {
      if (const T* value = slots.Find(name)) _kept.emplace_back(name, *value);
    }
  }
  KeptSlots(const KeptSlots&) = delete;
  KeptSlots& operator=(const KeptSlots&) = delete;
  ~KeptSlots() {
    for (auto& [name, value] : _kept) _slots.Fill(name, std::move(value));
  }

 private:
  Slots<T>& _slots;
  std::vector<std::pair<std::string, T>> _kept;
};

// The same for a port: puts back the provider that it held when this came, or leaves it inert if it was.
template <class T>
class KeptPort {
 public:
  explicit KeptPort(Port<T>& port) : _port(port), _kept(port.Provider()) {}
  KeptPort(const KeptPort&) = delete;
  KeptPort& operator=(const KeptPort&) = delete;
  ~KeptPort() { _port.Set(std::move(_kept)); }

 private:
  Port<T>& _port;
  std::shared_ptr<T> _kept;
};

// The same for a setting of the game's or of a stand-in that lasts the process: puts back the value that it had.
template <class T>
class Kept {
 public:
  explicit Kept(T& variable) : _variable(variable), _kept(variable) {}
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;
  ~Kept() { _variable = std::move(_kept); }

 private:
  T& _variable;
  T _kept;
};

}  // namespace velmora

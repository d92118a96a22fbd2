#pragma once

#include <utility>
#include <vector>

namespace velmora {

// A vector for the length of one call, taken from a pool and given back with its storage, so that work done in every
// frame allocates only while the pool is still growing. Calls may nest: each takes a vector of its own. Main thread
// only.
template <class T>
class Scratch {
 public:
  Scratch() : _items(Take()) {}
  ~Scratch() {
    _items.clear();
    Pool().push_back(std::move(_items));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T>& operator*() { return _items; }
  std::vector<T>* operator->() { return &_items; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    static std::vector<std::vector<T>> pool;
    return pool;
  }
  static std::vector<T> Take() {
    std::vector<std::vector<T>>& pool = Pool();
    if (pool.empty()) return {};
    std::vector<T> items = std::move(pool.back());
    pool.pop_back();
    return items;
  }

  std::vector<T> _items;
};

}  // namespace velmora

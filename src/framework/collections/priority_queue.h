#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace velmora {

// A binary heap that hands out its lowest element first. Asked while empty, it gives a default T.
template <class T>
class PriorityQueue {
 public:
  int Count() const { return static_cast<int>(_heap.size()); }
  bool Contains(const T& value) const { return std::ranges::find(_heap, value) != _heap.end(); }
  T Peek() const { return _heap.empty() ? T{} : _heap.front(); }
  void Clear() { _heap.clear(); }

  void Enqueue(T value) {
    _heap.push_back(std::move(value));
    std::push_heap(_heap.begin(), _heap.end(), std::greater<>());
  }

  T Dequeue() {
    if (_heap.empty()) return T{};
    std::pop_heap(_heap.begin(), _heap.end(), std::greater<>());
    T lowest = std::move(_heap.back());
    _heap.pop_back();
    return lowest;
  }

 private:
  std::vector<T> _heap;
};

}  // namespace velmora

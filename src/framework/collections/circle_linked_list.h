#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace velmora {

template <class T>
struct CircleLinkedNode {
  T Value;
  CircleLinkedNode* Next = nullptr;
  CircleLinkedNode* Previous = nullptr;
};

// A ring that recycling scroll views walk in both directions. It owns its nodes, which stay put until removed.
template <class T>
class CircleLinkedList {
 public:
  using Link = CircleLinkedNode<T>;

  Link* headNode() const { return _head; }
  Link* tailNode() const { return _head ? _head->Previous : nullptr; }
  int Count() const { return static_cast<int>(_nodes.size()); }

  // The node that many steps from the head, or null.
  Link* operator[](int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    Link* node = _head;
    while (index-- > 0) node = node->Next;
    return node;
  }

  void Add(T data) {
    if (_head) return InsertNext(tailNode(), std::move(data));
    _head = MakeNode(std::move(data));
    _head->Next = _head->Previous = _head;
  }

  void InsertNext(Link* position, T data) {
    Link* node = MakeNode(std::move(data));
    node->Previous = position;
    node->Next = position->Next;
    position->Next->Previous = node;
    position->Next = node;
  }

  // Before the head is after the tail: the head stays the head.
  void InsertPrevious(Link* position, T data) { InsertNext(position->Previous, std::move(data)); }

  void Remove(Link* node) {
    if (!node) return;
    node->Previous->Next = node->Next;
    node->Next->Previous = node->Previous;
    if (node == _head) _head = node->Next == node ? nullptr : node->Next;
    std::erase_if(_nodes, [node](const auto& owned) { return owned.get() == node; });
  }

 private:
  Link* MakeNode(T data) { return _nodes.emplace_back(new Link{std::move(data)}).get(); }

  std::vector<std::unique_ptr<Link>> _nodes;
  Link* _head = nullptr;
};

}  // namespace velmora

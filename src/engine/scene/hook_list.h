#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace velmora {

// The components due for one per-frame hook, in the order they joined. Leaving makes a hole, so that a pass over the
// list is never disturbed.
class HookList {
 public:
  explicit HookList(int hook) : _hook(hook) {}

  void Add(Component& component) {
    int& slot = component._hookSlots[_hook];
    if (slot >= 0 || component._hookUnused[_hook]) return;
    slot = static_cast<int>(_members.size());
    _members.push_back(&component);
  }

  void Remove(Component& component) {
    int& slot = component._hookSlots[_hook];
    if (slot < 0) return;
    _members[slot] = nullptr;
    slot = -1;
    _hasHoles = true;
  }

  void RemoveForGood(Component& component) {
    component._hookUnused[_hook] = true;
    Remove(component);
  }

  void CloseHoles() {
    if (!std::exchange(_hasHoles, false)) return;
    std::erase(_members, nullptr);
    for (size_t i = 0; i < _members.size(); ++i) _members[i]->_hookSlots[_hook] = static_cast<int>(i);
  }

  size_t Size() const { return _members.size(); }
  // Null for a hole.
  Component* operator[](size_t index) const { return _members[index]; }

 private:
  std::vector<Component*> _members;
  int _hook;
  bool _hasHoles = false;
};

}  // namespace velmora

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace velmora {

class Layout;

// A small pool with limits, owned by its user. The empty path stands for plain nodes.
class SimpleGameObjectPool {
 public:
  static constexpr int FREE_CAPACITY = 10;
  static constexpr int TOTAL_CAPACITY = 15;

  struct SharePool {
    std::shared_ptr<Layout> layout;
    int freeCapacity = FREE_CAPACITY;
    int totalCapacity = TOTAL_CAPACITY;
    std::vector<Ref<Node>> allSet;
    std::vector<Ref<Node>> freeStack;
  };

  // Released nodes are parked under `root`.
  explicit SimpleGameObjectPool(Node* root) : _root(root) {}

  SharePool& CreatePool(std::string_view path);
  void SetCapacity(int freeCapacity, int totalCapacity) { SetCapacity("", freeCapacity, totalCapacity); }
  void SetCapacity(std::string_view path, int freeCapacity, int totalCapacity);

  Ref<Node> Create(std::string_view path = "");
  // Makes nodes until `count` are free, and shows each to the callback.
  void CreateCache(std::string_view path, const Action<Node*>& recycleCallback, int count);
  // True when the node was destroyed instead of parked.
  bool Release(Node* node, bool destroy = false);

  // Destroys the parked nodes and forgets those in use.
  void Clear(std::string_view path = "");
  void ClearAll();

 private:
  static Ref<Node> MakeNode(SharePool& pool);

  Ref<Node> _root;
  std::map<std::string, SharePool, std::less<>> _pools;
};

}  // namespace velmora

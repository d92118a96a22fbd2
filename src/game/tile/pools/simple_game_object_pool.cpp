/*
 * Keeps nodes for reuse, in one pool for each layout path. Create hands out a parked node or makes
 * one, and Release parks it again or destroys it. A pool's allSet holds the nodes in use as well
 * as the parked ones, which is how Release finds the pool of a node.
 */
#include "game/tile/pools/simple_game_object_pool.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"

namespace velmora {

SimpleGameObjectPool::SharePool& SimpleGameObjectPool::CreatePool(std::string_view path) {
  const auto [found, added] = _pools.try_emplace(std::string(path));
  if (added && !path.empty()) found->second.layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  return found->second;
}

void SimpleGameObjectPool::SetCapacity(std::string_view path, int freeCapacity, int totalCapacity) {
  SharePool& pool = CreatePool(path);
  pool.freeCapacity = freeCapacity;
  pool.totalCapacity = totalCapacity;
}

Ref<Node> SimpleGameObjectPool::MakeNode(SharePool& pool) {
  return pool.allSet.emplace_back(pool.layout ? pool.layout->Instantiate() : Node::Create());
}

Ref<Node> SimpleGameObjectPool::Create(std::string_view path) {
  SharePool& pool = CreatePool(path);
  if (pool.freeStack.empty()) return MakeNode(pool);
  const Ref<Node> node = pool.freeStack.back();
  pool.freeStack.pop_back();
  if (!node) return MakeNode(pool);
  node->SetActive(true);
  return node;
}

void SimpleGameObjectPool::CreateCache(std::string_view path, const Action<Node*>& recycleCallback, int count) {
  SharePool& pool = CreatePool(path);
  while (std::ssize(pool.freeStack) < count) {
    const Ref<Node> node = MakeNode(pool);
    // The pool neither hides nor reparents these nodes; they are parked as the callback leaves
    // them.
    recycleCallback(node);
    pool.freeStack.push_back(node);
  }
}

bool SimpleGameObjectPool::Release(Node* node, bool destroy) {
  const auto isNode = [node](const Ref<Node>& owned) { return node && owned.Get() == node; };
  for (auto& [path, pool] : _pools) {
    if (std::ranges::none_of(pool.allSet, isNode)) continue;
    // Either limit is enough. With 10 and 15, a node is still parked beside 10 free ones while the
    // pool owns 14, but not when it owns 15.
    const bool hasRoom = std::ssize(pool.freeStack) < pool.freeCapacity || std::ssize(pool.allSet) < pool.totalCapacity;
    if (_root && !destroy && hasRoom) {
      node->SetParent(_root, false);
      node->SetActive(false);
      pool.freeStack.emplace_back(node);
      return false;
    }
    std::erase_if(pool.allSet, isNode);
  }
  // Also reached by a node that no pool knows, such as one in use when its pool was cleared.
  Destroy(node);
  return true;
}

void SimpleGameObjectPool::Clear(std::string_view path) {
  const auto found = _pools.find(path);
  if (found == _pools.end()) return;
  for (const Ref<Node>& node : found->second.freeStack) Destroy(node);
  // The limits go with the pool: the next use of the path starts from the defaults.
  _pools.erase(found);
}

void SimpleGameObjectPool::ClearAll() {
  while (!_pools.empty()) Clear(_pools.begin()->first);
}

}  // namespace velmora

/*
 * Keeps named pools whose nodes are made by a factory given with each pool. CreatePool fills a
 * pool, Spawn takes the node at the front of the free queue or has a new one made, and DeSpawn
 * parks it at the back with the time. That order lets Update trim from the front every five
 * seconds. Nodes that are out are tracked in a set, which decides whether DeSpawn accepts them.
 */
#include "services/scene/object_pool_manager.h"

#include "assets/resources_manager.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"

namespace velmora {

Ref<Node> ObjectPoolDelegate::CreateGameItem(const std::string& path) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  return layout ? layout->Instantiate() : nullptr;
}

void ObjectPoolManager::CreatePool(const std::string& poolName, int poolMaxCount, OnSpawn onSpawn) {
  if (_pools.contains(poolName)) return;
  if (!onSpawn) return DebugUtil::LogError("创建池 回掉是NULL　{0}/{1}", poolName, poolMaxCount);

  SubPool pool{poolMaxCount, std::move(onSpawn)};
  for (int i = 0; i < poolMaxCount; ++i) {
    // The time 0 marks a node as long unused, but trimming starts only above the pool's size, so
    // the first filling stays.
    if (const Ref<Node> node = pool.onSpawn(poolName)) Park(pool, node, 0);
  }
  _pools.emplace(poolName, std::move(pool));
}

Ref<Node> ObjectPoolManager::Spawn(const std::string& poolName) {
  const auto found = _pools.find(poolName);
  if (found == _pools.end()) return nullptr;
  SubPool& pool = found->second;

  // A parked node may have been destroyed by someone who still held it.
  Ref<Node> node;
  // The body takes the front node and the loop step pops it before the test, so destroyed ones are
  // dropped until a live one turns up or the queue is empty.
  for (; !node && !pool.free.empty(); pool.free.pop_front()) node = pool.free.front().poolObj;
  // The size does not limit this: a pool of 5 can have 8 nodes out, and the surplus is trimmed
  // after it comes back.
  if (!node) node = pool.onSpawn(poolName);
  if (node) pool.inUse.insert(node);
  return node;
}

void ObjectPoolManager::DeSpawn(const std::string& poolName, Node* poolObj) {
  const auto found = _pools.find(poolName);
  // The erase fails for a node that is already parked, so returning it twice does not queue it
  // twice.
  if (!poolObj || found == _pools.end() || found->second.inUse.erase(poolObj) == 0) return;
  Park(found->second, poolObj, Time::RealtimeSinceStartup());
  poolObj->SetLocalScale(1);
}

Ref<Node> ObjectPoolManager::PoolManager() {
  constexpr Vec3 kOutOfSight(10000, 10000, 1);

  if (!_root) {
    _root = Node::Create("ObjectPoolManager");
    _root->KeepAcrossScenes();
    _root->SetPosition(kOutOfSight);
  }
  return _root;
}

void ObjectPoolManager::Update() {
  constexpr float kTrimEverySeconds = 5;

  _sinceTrim += Time::DeltaTime();
  if (_sinceTrim < kTrimEverySeconds) return;
  // Subtracting instead of clearing keeps the remainder: at 5.2 seconds, 0.2 count towards the
  // next round.
  _sinceTrim -= kTrimEverySeconds;
  for (auto& [name, pool] : _pools) Trim(pool);
}

void ObjectPoolManager::Park(SubPool& pool, Node* node, float useTime) {
  node->SetParent(PoolManager());
  node->SetLocalPosition(Vec3(0));
  pool.free.push_back({node, useTime});
}

// With a size of 10 and 13 free nodes, at most 3 go, and each must have been parked for over 120
// seconds. A negative size counts as 0.
void ObjectPoolManager::Trim(SubPool& pool) {
  constexpr float kTimeoutSeconds = 120;

  // The longest unused are at the front.
  while (std::ssize(pool.free) > std::max(pool.poolMaxCount, 0) &&
         Time::RealtimeSinceStartup() - pool.free.front().useTime > kTimeoutSeconds) {
    Destroy(pool.free.front().poolObj);
    pool.free.pop_front();
  }
}

}  // namespace velmora

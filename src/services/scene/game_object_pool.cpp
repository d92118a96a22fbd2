/*
 * Hands out copies of layouts and takes them back for reuse, with a manager that keeps one pool
 * per layout path. SpawnObject moves a node from the free queue to the spawned list and switches
 * it on; RecycleObject does the reverse. The path written into SpawnedObjectInfo at spawning lets
 * the manager find the right pool when it is given just a node. Pools and their holders hang under
 * the manager's root, so the pools are dropped if that root is gone.
 */
#include "services/scene/game_object_pool.h"

#include <utility>

#include "assets/resources_manager.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"

namespace velmora {
namespace {

constexpr int kGrowth = 2;
constexpr Vec3 kOutOfSight{10000, 10000, 1};

bool IsGone(const Ref<Node>& node) { return !node; }

}  // namespace

GameObjectPool::GameObjectPool(std::string assetPath, Node* parent, int initialSize)
    : _assetPath(std::move(assetPath)), _holder(Node::Create(_assetPath, parent)) {
  InstantiatePooledObjects(initialSize);
}

void GameObjectPool::InstantiatePooledObjects(int numberOfObjects) {
  for (int i = 0; i < numberOfObjects; ++i) InstantiatePooledObject();
}

Ref<Node> GameObjectPool::InstantiatePooledObject() {
  const LayoutPtr layout = ResourcesManager::Instance().LoadResource<Layout>(_assetPath);
  if (layout) return AddFree(*layout);
  Log::Error("Cannot pool {}: there is no such layout", _assetPath);
  return nullptr;
}

// Copies start inactive, so their pool can fill up without showing them.
Ref<Node> GameObjectPool::AddFree(const Layout& layout) {
  return _free.emplace_back(layout.InstantiateInactive(_holder));
}

Ref<Node> GameObjectPool::SpawnObject() {
  // A user may have destroyed a node together with the screen that it was on.
  std::erase_if(_free, IsGone);
  std::erase_if(_spawned, IsGone);
  // An empty pool grows by two: one copy is handed out now and the other waits for the next call.
  // If it is still empty afterwards, the layout could not be loaded.
  if (_free.empty()) InstantiatePooledObjects(kGrowth);
  if (_free.empty()) return nullptr;

  const Ref<Node> object = _free.front();
  _free.pop_front();
  object->SetActive(true);
  _spawned.push_back(object);
  object->GetOrAdd<SpawnedObjectInfo>()->assetPath = _assetPath;
  // The node is already active and carries its pool's path here, so OnSpawn may rely on both.
  if (const auto poolable = object->Get<PoolableComponent>()) poolable->OnSpawn();
  return object;
}

void GameObjectPool::RecycleObject(Node* object) {
  if (!object) return;
  // Taking the node off the spawned list is also the check: a second recycle of the same node
  // finds nothing and stops, so it cannot get into the free queue twice.
  if (std::erase_if(_spawned, [object](const Ref<Node>& spawned) { return spawned.Get() == object; }) == 0) {
    Log::Error("Cannot recycle {}: it is not out of the pool {}", object->Name(), _assetPath);
    return;
  }
  // OnDespawn runs while the node is still active and under its user's parent.
  if (const auto poolable = object->Get<PoolableComponent>()) poolable->OnDespawn();
  object->SetActive(false);
  object->SetParent(_holder, false);
  _free.emplace_back(object);
}

void GameObjectPool::RecycleAllObjects() {
  // Works on a copy, because RecycleObject erases from the list that would otherwise be walked.
  // Nodes destroyed meanwhile are null and are skipped there.
  for (const Ref<Node>& object : std::vector(_spawned)) RecycleObject(object);
}

void GameObjectPool::PreloadObjectAysnc(int count, Action<> callback) {
  const auto fill = [this, count, callback](LayoutPtr layout) {
    // The layout is loaded once for all the copies, and the callback follows when the last has
    // been added.
    if (!layout) return Log::Error("Cannot preload {}: there is no such layout", _assetPath);
    for (int i = 0; i < count; ++i) AddFree(*layout);
    callback();
  };
  ResourcesManager::Instance().LoadResourceAsync<Layout>(_assetPath, Guard(this, fill));
}

Ref<Node> GameObjectPoolManager::Root() {
  if (_root) return _root;
  // The holders were under the lost root, so the old pools have nowhere left to park their nodes.
  _pools.clear();
  _root = Node::Create("GameMain/ObjectPoolRoot");
  _root->KeepAcrossScenes();
  _root->SetPosition(kOutOfSight);
  return _root;
}

GameObjectPool& GameObjectPoolManager::GetGameObjectPool(std::string_view path, int initialSize) {
  // This has to come before the lookup, since Root may clear the pools.
  const Ref<Node> root = Root();
  const std::string key(path);
  // The initial size counts just for a new pool; an existing one is returned as it is.
  if (const auto pool = _pools.ValueOr(key)) return *pool;
  const auto pool = std::make_shared<GameObjectPool>(key, root, initialSize);
  _pools[key] = pool;
  return *pool;
}

void GameObjectPoolManager::PreloadGameObjectAsync(std::string_view path, int count, Action<> callback) {
  // The size of 0 keeps the constructor from loading the layout at once, which would defeat the
  // asynchronous load.
  GetGameObjectPool(path, 0).PreloadObjectAysnc(count, std::move(callback));
}

void GameObjectPoolManager::RecycleGameObject(Node* object) {
  if (!object) return;
  const auto info = object->Get<SpawnedObjectInfo>();
  if (const auto pool = info ? _pools.ValueOr(info->assetPath) : nullptr) return pool->RecycleObject(object);
  Log::Error("Cannot recycle {}: it has no pool", info ? info->assetPath : object->Name());
  Destroy(object);
}

void GameObjectPoolManager::RecycleAllSpawnedObjects() {
  for (const auto& pool : _pools.Values()) pool->RecycleAllObjects();
}

}  // namespace velmora

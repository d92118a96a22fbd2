#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"
#include "framework/core/singleton.h"

namespace velmora {

class Layout;

// For a component of a pooled node that wants to know when the node is handed out and when it comes back.
class PoolableComponent {
 public:
  virtual ~PoolableComponent() = default;
  virtual void OnSpawn() = 0;
  virtual void OnDespawn() = 0;
};

// Names the pool that its node came from.
class SpawnedObjectInfo : public Component {
 public:
  std::string assetPath;
};

// Copies of one layout, parked instead of destroyed.
class GameObjectPool : public std::enable_shared_from_this<GameObjectPool> {
 public:
  GameObjectPool(std::string assetPath, Node* parent, int initialSize);

  void InstantiatePooledObjects(int numberOfObjects);
  // These two are empty when the layout cannot be loaded.
  Ref<Node> InstantiatePooledObject();
  // The node is active, and stays under the pool's holder until its user moves it.
  Ref<Node> SpawnObject();
  void RecycleObject(Node* object);
  void RecycleAllObjects();
  // The callback is not called when the layout is missing.
  void PreloadObjectAysnc(int count, Action<> callback);

  int FreeCount() const { return static_cast<int>(_free.size()); }

 private:
  Ref<Node> AddFree(const Layout& layout);

  std::string _assetPath;
  Ref<Node> _holder;
  std::deque<Ref<Node>> _free;
  std::vector<Ref<Node>> _spawned;
};

// One pool for each layout path, under a root that lives as long as the app.
class GameObjectPoolManager : public Singleton<GameObjectPoolManager> {
 public:
  Ref<Node> Root();
  GameObjectPool& GetGameObjectPool(std::string_view path, int initialSize);
  Ref<Node> SpawnGameObject(std::string_view path) { return GetGameObjectPool(path, 1).SpawnObject(); }
  void PreloadGameObjectAsync(std::string_view path, int count, Action<> callback);
  // A node that is from no pool is destroyed. Null is ignored.
  void RecycleGameObject(Node* object);
  void RecycleAllSpawnedObjects();

 private:
  Ref<Node> _root;
  OrderedMap<std::string, std::shared_ptr<GameObjectPool>> _pools;
};

}  // namespace velmora

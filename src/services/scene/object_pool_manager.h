#pragma once

#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "framework/core/manager.h"

namespace velmora {

// A pool's name is also the path of what it holds.
namespace ObjectPoolName {
inline constexpr char PokerCard[] = "Prefabs/Solitaire/UIPokerItem";
inline constexpr char TextAdd[] = "Prefabs/Solitaire/TextAdd";
inline constexpr char RewardItem[] = "Prefabs/Solitaire/RewardItem";
inline constexpr char TextSubtract[] = "Prefabs/Solitaire/TextSubtract";
inline constexpr std::array FinalCardEffects = {
    "Prefabs/Effects/vfx_DoubleHit_blue Variant",   "Prefabs/Effects/vfx_DoubleHit_green",
    "Prefabs/Effects/vfx_DoubleHit_purple Variant", "Prefabs/Effects/vfx_DoubleHit_red Variant",
    "Prefabs/Effects/vfx_DoubleHit_yellow Variant",
};
}  // namespace ObjectPoolName

namespace ObjectPoolDelegate {
// A factory for pools: an instance of the layout at the path, or nothing.
Ref<Node> CreateGameItem(const std::string& path);
}  // namespace ObjectPoolDelegate

// Named pools of nodes to use again. Free ones stay active, parked far outside every camera's view; those beyond a
// pool's size are destroyed after two unused minutes.
class ObjectPoolManager : public Manager<ObjectPoolManager> {
 public:
  using OnSpawn = Callback<Ref<Node>(const std::string& poolName)>;

  // Fills it to its size. A name that has a pool already keeps it.
  void CreatePool(const std::string& poolName, int poolMaxCount, OnSpawn onSpawn);
  // The caller places it. Empty when there is no such pool.
  Ref<Node> Spawn(const std::string& poolName);
  // A node that the pool did not hand out is left alone.
  void DeSpawn(const std::string& poolName, Node* poolObj);
  // The parent of the free nodes.
  Ref<Node> PoolManager();

 protected:
  void Update() override;

 private:
  struct PoolData {
    Ref<Node> poolObj;
    float useTime = 0;
  };
  struct SubPool {
    int poolMaxCount = 0;
    OnSpawn onSpawn;
    std::deque<PoolData> free;
    std::set<Ref<Node>> inUse;
  };

  void Park(SubPool& pool, Node* node, float useTime);
  static void Trim(SubPool& pool);

  std::map<std::string, SubPool> _pools;
  Ref<Node> _root;
  float _sinceTrim = 0;
};

}  // namespace velmora

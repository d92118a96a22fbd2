#pragma once

#include <map>
#include <optional>

#include "engine/scene/node.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Finds the game object behind a node that a ray or a touch has hit.
class GameplayInfoManager : public GlobalSystem<GameplayInfoManager> {
 public:
  enum class GameInfoType { Unit, MatNode };

  struct GameplayInfo {
    int id = 0;
    GameInfoType type = GameInfoType::Unit;
  };

  // By the node's instance id. A second registration throws std::invalid_argument.
  void Register(int gameObjectId, GameplayInfo info);
  void UnRegister(int gameObjectId) { _infos.erase(gameObjectId); }

  // The nearest entry among `queryDeep` nodes, from this one upwards.
  std::optional<GameplayInfo> QueryByTransform(Node* node, int queryDeep) const;
  std::optional<GameplayInfo> QueryByRaycast(const Ray& ray, int layerMask, float maxDistance, int queryDeep) const;

 private:
  std::map<int, GameplayInfo> _infos;
};

}  // namespace velmora

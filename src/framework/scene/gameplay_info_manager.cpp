/*
 * Keeps a table from node instance ids to gameplay entries and answers lookups by climbing from a
 * node through its ancestors. A ray lookup takes the node of the collider it hits and makes the
 * same climb, so a collider on a child can find an entry registered for its parent.
 */
#include "framework/scene/gameplay_info_manager.h"

#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace velmora {

void GameplayInfoManager::Register(int gameObjectId, GameplayInfo info) {
  // A repeated id throws and leaves the first entry as it was.
  if (!_infos.emplace(gameObjectId, info).second) {
    throw std::invalid_argument("The node " + std::to_string(gameObjectId) + " is registered already");
  }
}

std::optional<GameplayInfoManager::GameplayInfo> GameplayInfoManager::QueryByTransform(Node* node,
                                                                                       int queryDeep) const {
  // A queryDeep of 1 checks the node alone and 2 adds its parent; 0 or less finds nothing.
  for (; node && queryDeep > 0; node = node->ParentPointer(), --queryDeep) {
    if (const auto found = _infos.find(node->InstanceId()); found != _infos.end()) return found->second;
  }
  return std::nullopt;
}

std::optional<GameplayInfoManager::GameplayInfo> GameplayInfoManager::QueryByRaycast(const Ray& ray, int layerMask,
                                                                                     float maxDistance,
                                                                                     int queryDeep) const {
  const auto hit = Physics::Raycast(ray, maxDistance, static_cast<uint32_t>(layerMask));
  if (!hit || !hit->collider) return std::nullopt;
  return QueryByTransform(&hit->collider->OwnNode(), queryDeep);
}

}  // namespace velmora

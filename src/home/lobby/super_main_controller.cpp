/*
 * Finds nodes by path for the lobby's views and bars, and moves a view in and out of sight.
 * Lookups go through FindObj, where a null parent means a search from the component itself;
 * TryGetItem stays silent on a miss, while GetItem reports it with the class name.
 */
#include "home/lobby/super_main_controller.h"

#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

void SuperMainController::Init(const Ref<UIHomeMainController>& owner) { mainController = owner; }

Ref<Node> SuperMainController::FindObj(std::string_view path, Node* parent) const {
  return parent ? parent->Find(path) : Find(path);
}

bool SuperMainController::TryGetItem(std::string_view key, Ref<Node>& node, Node* parent) const {
  node = FindObj(key, parent);
  return static_cast<bool>(node);
}

Ref<Node> SuperMainController::GetItem(std::string_view key, Node* parent) const {
  const Ref<Node> node = FindObj(key, parent);
  if (!node) EngineErrors::Report("GetItem failed, window controller name : {},  key = {}", Class().name, key);
  return node;
}

void SuperMainController::ReportNoComponent(const Node& node, std::string_view type) const {
  EngineErrors::Report("GetItem failed, window controller name : {},  game object name = {}, Component type:{}",
                       Class().name, node.Name(), type);
}

// Only the anchored position changes, so IsShow, which reads the active flag, answers the same
// before and after.
void SuperMainController::MoveIntoSight(bool inSight) {
  GetRect()->SetAnchoredPosition(inSight ? showPosition : hidePosition);
}

}  // namespace velmora

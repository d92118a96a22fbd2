#include "engine/canvas/arrange/layout_controller.h"

#include <algorithm>

namespace velmora {
namespace {

std::vector<Ref<LayoutController>> enabledControllers;

int DepthOf(const Node& node) { return node.ParentPointer() ? DepthOf(*node.ParentPointer()) + 1 : 0; }

}  // namespace

void LayoutController::UpdateAll() { Run(enabledControllers); }

void LayoutController::UpdateBelow(Node& node) { Run(node.GetAllInChildren<LayoutController>()); }

void LayoutController::RebuildNow(Node& node) {
  const auto controllers = node.GetAllInChildren<LayoutController>();
  for (const Ref<LayoutController>& controller : controllers) controller->ForgetPlacements();
  Run(controllers);
}

void LayoutController::OnEnable() {
  enabledControllers.emplace_back(this);
  ForgetPlacements();
}

void LayoutController::OnDisable() { std::erase(enabledControllers, Ref(this)); }

void LayoutController::Run(const std::vector<Ref<LayoutController>>& controllers) {
  struct Turn {
    std::pair<int, bool> order;
    Ref<LayoutController> controller;
  };
  std::vector<Turn> turns;
  turns.reserve(controllers.size());
  for (const Ref<LayoutController>& controller : controllers) {
    turns.push_back({{DepthOf(controller->OwnNode()), controller->PlacesChildren()}, controller});
  }
  std::ranges::stable_sort(turns, {}, &Turn::order);

  for (const int axis : {0, 1}) {
    for (const Turn& turn : turns) {
      if (turn.controller && turn.controller->IsActiveAndEnabled()) turn.controller->Arrange(axis);
    }
  }
}

}  // namespace velmora

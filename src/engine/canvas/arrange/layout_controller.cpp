#include "engine/canvas/arrange/layout_controller.h"

#include <algorithm>
#include <tuple>

#include "engine/core/scratch.h"

namespace velmora {
namespace {

std::vector<Ref<LayoutController>> enabledControllers;

int DepthOf(const Node& node) { return node.ParentPointer() ? DepthOf(*node.ParentPointer()) + 1 : 0; }

struct Turn {
  int depth;
  bool placesChildren;
  size_t index;
  Ref<LayoutController> controller;
};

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
  // Outer nodes first, and on one node what sizes it before what places its children; otherwise in enabling order.
  Scratch<Turn> scratch;
  std::vector<Turn>& turns = *scratch;
  for (const Ref<LayoutController>& controller : controllers) {
    turns.push_back({DepthOf(controller->OwnNode()), controller->PlacesChildren(), turns.size(), controller});
  }
  std::ranges::sort(turns, {},
                    [](const Turn& turn) { return std::tuple(turn.depth, turn.placesChildren, turn.index); });

  for (const int axis : {0, 1}) {
    for (const Turn& turn : turns) {
      if (turn.controller && turn.controller->IsActiveAndEnabled()) turn.controller->Arrange(axis);
    }
  }
}

}  // namespace velmora

#include "engine/canvas/arrange/layout_controller.h"

#include <algorithm>
#include <tuple>

#include "engine/core/scratch.h"
#include "engine/scene/by_class.h"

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

// The layouts on `node` and below it, as GetAllInChildren finds them and in the same order, but without a cast for
// each component: a window brings its layouts up to date as it opens, and a list as it scrolls.
void AddLayouts(const Node& node, std::vector<Ref<LayoutController>>& found) {
  static ByClass<bool> layouts(
      [](Component& component) { return dynamic_cast<LayoutController*>(&component) != nullptr; });
  for (Component* component : node.ComponentSpan()) {
    if (layouts.Of(*component)) found.emplace_back(dynamic_cast<LayoutController*>(component));
  }
  for (const Node* child : node.ChildSpan()) {
    if (child->ActiveSelf()) AddLayouts(*child, found);
  }
}

}  // namespace

void LayoutController::UpdateAll() { Run(enabledControllers); }

void LayoutController::UpdateBelow(Node& node) {
  Scratch<Ref<LayoutController>> found;
  AddLayouts(node, *found);
  Run(*found);
}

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

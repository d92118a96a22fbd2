#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

// Sizes its own node or places its children, each frame before drawing. Nothing needs marking as changed.
// All widths are settled before any height, and outer nodes before inner ones.
class LayoutController : public Component {
 public:
  static void UpdateAll();
  // Brings the layouts on and below a node up to date.
  static void UpdateBelow(Node& node);
  // The same, and also puts back children that were moved by hand.
  static void RebuildNow(Node& node);

 protected:
  void Awake() override { GetRect(); }
  void OnEnable() override;
  void OnDisable() override;

  virtual void Arrange(int axis) = 0;
  // On one node, what sizes it runs before what places its children.
  virtual bool PlacesChildren() const { return false; }
  virtual void ForgetPlacements() {}

 private:
  static void Run(const std::vector<Ref<LayoutController>>& controllers);
};

// The node's enabled component of a final class. Layouts ask this of every child in every frame, and it is far cheaper
// than the casts of Node::Get.
template <class T>
  requires std::is_final_v<T>
const T* EnabledComponent(const Node& node) {
  for (const Component* component : node.ComponentSpan()) {
    if (&component->Class() == &ClassOf<T>() && component->Enabled()) return static_cast<const T*>(component);
  }
  return nullptr;
}

}  // namespace velmora

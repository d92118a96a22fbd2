#pragma once

#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace velmora {

// Finds what lies under a point of the screen. The event system asks all that are enabled.
class Raycaster : public Component {
 public:
  // Topmost first.
  std::vector<RaycastHit> Raycast(Vec2 screenPoint);
  static std::vector<RaycastHit> RaycastWithAll(Vec2 screenPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  virtual void CollectHits(Vec2 screenPoint, std::vector<RaycastHit>& hits) = 0;
};

void SortTopmostFirst(std::vector<RaycastHit>& hits);

// Where the view through a screen point meets the plane of a node. With no camera, world units are screen pixels.
Vec3 ScreenToWorldPointOn(const Node& node, Vec2 screenPoint, const Camera* camera);
Vec2 ScreenToLocalPoint(const Node& node, Vec2 screenPoint, const Camera* camera);
Vec2 WorldToScreenPoint(Vec3 worldPoint, const Camera* camera);

}  // namespace velmora

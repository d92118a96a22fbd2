#pragma once

#include "engine/input/raycaster.h"

namespace velmora {

// Beside a canvas: lets its graphics catch touches. A nested canvas needs one of its own.
class GraphicRaycaster : public Raycaster {
 private:
  void CollectHits(Vec2 screenPoint, std::vector<RaycastHit>& hits) override;
};

}  // namespace velmora

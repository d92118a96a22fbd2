#pragma once

#include <deque>

#include "engine/render/particles/varying.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace velmora {

// A ribbon along the way its node has lately gone. Lengths are in the node's units.
class TrailRenderer : public Renderer {
 public:
  DERIVED_FIELDS(TrailRenderer, Renderer, time, minVertexDistance, emitting, width, color, sprite);

  // Forgets the way so far, as after moving the node to a new start.
  void Clear() { _points.clear(); }
  int PointCount() const { return static_cast<int>(_points.size()); }

  float time = 0.3f;  // How long a point of it lasts.
  float minVertexDistance = 0.05f;
  bool emitting = true;
  // From the head at 0 to the tail at 1.
  MinMaxCurve width = MinMaxCurve::Parse("0:0.3 1:0");
  MinMaxGradient color = MinMaxGradient::Parse("0:#FFFFFF 1:#FFFFFF00");
  SpritePtr sprite;  // Stretched with its left at the head; a soft band if there is none.

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  void DrawShapes(DrawList& list, const Camera& camera) override;

 private:
  struct TrailPoint {
    Vec3 position;
    float age;
  };

  std::deque<TrailPoint> _points;  // The newest first.
};

}  // namespace velmora

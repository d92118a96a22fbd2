#pragma once

#include "engine/scene/component.h"
#include "engine/tweens/curve_field.h"

namespace velmora {

// Stands the letters of the node's Text along an arc, clockwise from `srcAngle`.
class CircleText : public Component {
 public:
  FIELDS(CircleText, radius, srcAngle, totalDegree);

  // Blanks count in the step from letter to letter, but take no place.
  void PutAroundCircle(float baseDegree);

  float radius = 50;
  float srcAngle = 90;
  float totalDegree = 180;

 private:
  void Update() override { PutAroundCircle(srcAngle); }
};

// Bends the node's Text along a curve that spans it from left (0) to right (1).
class TMTextWrap : public Component {
 public:
  FIELDS(TMTextWrap, VertexCurve, CurveScale);

  void WarpText();
  // Also takes back ForceChange.
  bool NeedChange();

  Curve VertexCurve{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}};
  float CurveScale = 1;
  bool ForceChange = true;

 protected:
  void OnEnable() override { ForceChange = true; }

 private:
  void LateUpdate() override;

  Curve _warpedCurve;
  float _warpedScale = 0;
  std::string _warpedText;
};

}  // namespace velmora

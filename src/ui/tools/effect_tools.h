#pragma once

#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tweens/curve_field.h"

namespace velmora {

class Canvas;
class Renderer;

// While `isPlay` is set, moves its node from where it started to a target, along a curve of progress over time.
class AnimCurvePlayer : public Component {
 public:
  FIELDS(AnimCurvePlayer, TimeAnimationCurve, targetTransform, isPlay);

  bool IsPlaying() const { return _playTimer > 0; }

  Curve TimeAnimationCurve = Curve::Linear(0, 0, 1, 1);
  Ref<Node> targetTransform;
  bool isPlay = false;

 protected:
  void Start() override;

 private:
  void Update() override;
  void Advance();

  Vec3 _origin{0};
  float _playTimer = 0;
};

// Keeps the renderers below it drawing with the nearest canvas: their orders in the layout become offsets from its.
class ParticalOrderInLayer : public Component {
 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }

 private:
  void Update() override;
  void Refresh();

  std::vector<std::pair<Ref<Renderer>, int>> _offsets;
  Ref<Canvas> _canvas;
  int _canvasOrder = 0;
};

}  // namespace velmora

/*
 * Moves a node along a curve, and keeps renderers sorted relative to their canvas. Both components
 * note their starting values once and compute from those afterwards.
 */
#include "ui/tools/effect_tools.h"

#include "engine/canvas/canvas.h"
#include "engine/render/renderer.h"
#include "engine/timing/time.h"

namespace velmora {

void AnimCurvePlayer::Start() {
  isPlay = false;
  _origin = OwnNode().Position();
}

void AnimCurvePlayer::Update() {
  if (isPlay) Advance();
  // Covers a finished trip and one stopped from outside, so the next starts at time zero.
  if (!isPlay) _playTimer = 0;
}

void AnimCurvePlayer::Advance() {
  constexpr float kShortestTrip = 0.05f;
  const Vec3 target = targetTransform->Position();
  _playTimer += Time::DeltaTime();
  // A trip of 0.05 or less counts as done at once.
  const float progress = Distance(_origin, target) > kShortestTrip ? TimeAnimationCurve.Evaluate(_playTimer) : 1;
  OwnNode().SetPosition(Lerp(_origin, target, progress));
  isPlay = progress < 1;
}

void ParticalOrderInLayer::Awake() {
  // Read before Refresh overwrites them: an order of 3 under a canvas at 100 becomes 103, and at
  // 200 it becomes 203.
  for (const auto& renderer : GetAllInChildren<Renderer>(true))
    _offsets.emplace_back(renderer, renderer->SortingOrder());
}

void ParticalOrderInLayer::Update() {
  if (_canvas && _canvas->SortingOrder() != _canvasOrder) Refresh();
}

void ParticalOrderInLayer::Refresh() {
  _canvas = GetInParent<Canvas>();
  if (!_canvas) return;
  _canvasOrder = _canvas->SortingOrder();
  for (const auto& [renderer, offset] : _offsets) {
    if (renderer) renderer->SetSortingOrder(_canvasOrder + offset);
  }
}

}  // namespace velmora

/*
 * Runs one tip at a time: a single tween grows the target, waits and hides it, and a second tap or
 * enough list travel cuts that short.
 */
#include "liveops/battle_pass/pass_bubble.h"

#include <cmath>

#include "engine/scene/node.h"

namespace velmora {

void PassBubble::Show(Ref<Node> target) {
  constexpr float kGrowSeconds = 0.2f, kShowSeconds = 3;
  _tween.Kill();
  if (_showing) return Hide();
  if (!target) return;
  _showing = target;
  target->SetLocalScale(0);
  target->SetActive(true);
  _tween = Tweens::Sequence()
               .Append(Tweens::Scale(target, 1, kGrowSeconds))
               .AppendInterval(kShowSeconds)
               .AppendCallback([this] { Hide(); })
               .SetTarget(target);
}

void PassBubble::Hide() {
  _tween.Kill();
  if (_showing) _showing->SetActive(false);
  _showing = nullptr;
}

void PassBubble::ListMoved(float position) {
  // Small moves leave the stored position alone, so they add up: from 0, a move to 0.3 is ignored
  // and one to 0.6 hides the bubble.
  if (std::abs(position - _listPosition) < kMoveThreshold) return;
  _listPosition = position;
  Hide();
}

}  // namespace velmora

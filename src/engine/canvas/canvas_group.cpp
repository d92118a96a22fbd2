/*
 * Folds nested groups from the topmost node down: On recurses to the root first, and Within then
 * adds one group at a time.
 */
#include "engine/canvas/canvas_group.h"

namespace velmora {

void CanvasGroup::Join(CanvasParts& parts) {
  if (Enabled()) parts.group = this;
}

GroupEffect GroupEffect::On(const Node* node) {
  return node ? On(node->ParentPointer()).Within(CanvasParts::Of(*node).group) : GroupEffect();
}

GroupEffect GroupEffect::Within(const CanvasGroup* group) const {
  if (!group) return *this;
  // Alpha 0.5 under 0.5 gives 0.25, or 0.5 if it ignores its parents.
  const GroupEffect outer = group->IgnoresParents() ? GroupEffect() : *this;
  return {outer.alpha * Clamp01(group->Alpha()), outer.interactable && group->Interactable(),
          outer.blocksTouches && group->BlocksTouches()};
}

}  // namespace velmora

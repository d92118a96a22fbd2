/*
 * Drives one cell by switching its child nodes on and off, and keeps no state of its own. The
 * animator stays disabled except while the arrival animation runs.
 */
#include "home/decoration/ui_selectable_item.h"

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"

namespace velmora {

UISelectableItem::UISelectableItem(Node* cell, const Action<>& onClick) : UIGameObjectWrapper(cell) {
  GetItem<Animator>()->SetEnabled(false);
  SetSelected(false);
  BindButton(onClick);
}

void UISelectableItem::SetSelected(bool selected, bool showRVPrice) {
  GetItem("SelectedBase")->SetActive(selected);
  GetItem("NormalBase")->SetActive(!selected);
  // This node lies under NoBadge, so it is seen only if ShowBadge leaves that parent active as
  // well.
  GetItem("NoBadge/SelectedIndicator")->SetActive(selected && !showRVPrice);
}

void UISelectableItem::ShowBadge(bool showNoBadge, bool showPremiumBadge) {
  GetItem("NoBadge")->SetActive(showNoBadge);
  GetItem("WithPremiumBadge")->SetActive(showPremiumBadge);
}

void UISelectableItem::SetIcon(SpritePtr sprite) {
  GetItem<Image>("UIIconMask/IconTesture")->SetSprite(std::move(sprite));
}

void UISelectableItem::SetNew(bool isNew) { GetItem("UINewTag")->SetActive(isNew); }

void UISelectableItem::updateStatus(bool newTag) {
  constexpr float kDelaySeconds = 0.3f;
  constexpr float kPlaySeconds = 3.3f;
  if (!newTag) return;
  const auto animator = GetItem<Animator>();
  animator->SetEnabled(true);
  animator->CallAfter(kDelaySeconds, [animator] { animator->Play("FurnitureItem_unlock_animate"); });
  // Both delays count from the same moment: the animation starts after 0.3 seconds, and the
  // animator goes off after 3.6.
  animator->CallAfter(kDelaySeconds + kPlaySeconds, [animator] { animator->SetEnabled(false); });
}

}  // namespace velmora

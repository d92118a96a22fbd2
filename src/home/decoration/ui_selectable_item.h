#pragma once

#include "engine/render/sprite.h"
#include "framework/screens/ui_game_object_wrapper.h"

namespace velmora {

// One style's cell in the style panel.
class UISelectableItem : public UIGameObjectWrapper {
 public:
  // The click replaces that of the style which the cell showed before.
  UISelectableItem(Node* cell, const Action<>& onClick);

  void SetSelected(bool selected, bool showRVPrice = false);
  void ShowBadge(bool showNoBadge, bool showPremiumBadge);
  void SetIcon(SpritePtr sprite);
  void SetNew(bool isNew);
  // With `newTag` the cell celebrates its arrival.
  void updateStatus(bool newTag);
};

}  // namespace velmora

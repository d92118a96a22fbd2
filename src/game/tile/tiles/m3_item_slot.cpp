/*
 * Fills a reel with faces and plays it over a tile, handing back to the view's plain icon at the
 * end.
 */
#include "game/tile/tiles/m3_item_slot.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "framework/scene/node_extensions.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {

void M3ItemSlot::RefreshIcon(M3ItemView* view) {
  _view = view;
  Child<SpriteRenderer>("IconGroup/Icon_final")->SetSprite(view->Face());
  int type = 0;
  for (const auto& icon : CommonUtils::FindChildren<SpriteRenderer>(Child("IconGroup"), "Icon_")) {
    // The first reel icon gets face 1, the next face 2.
    icon->SetSprite(FaceSprite(++type));
  }
}

void M3ItemSlot::PlayAction(std::string_view state) {
  SetActive(true);
  // Without an animator no animation can end the spin, so the two steps below show the icon and
  // unlock the tile at once.
  if (const auto animator = Get<Animator>()) return animator->Play(state);
  ChangeToNormal();
  OnUnlockEvent();
}

void M3ItemSlot::ChangeToNormal() {
  SetActive(false);
  if (_view) _view->ShowIcon(true);
}

void M3ItemSlot::OnUnlockEvent() {
  if (_view) _view->Owner()->isLocked = false;
}

}  // namespace velmora

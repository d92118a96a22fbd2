/*
 * Dresses a node as the bubble of one piece: the constructor names it, hooks up its click and
 * calls UpdateStatus, which picks the pictures and settles the animation.
 */
#include "home/decoration/ui_bubble.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_helpers.h"
#include "home/rooms/room_manager.h"

namespace velmora {

SpritePtr PieceSprite(std::string_view name) {
  return name.empty() ? nullptr : ResourcesManager::Instance().GetSpriteVariant("CoomonAtlas", name);
}

float UIBubbleBase::Size() const { return GameObject()->GetRect()->Height(); }

// The base reads the id before the row is moved into the member, since bases are initialised
// first.
UIBubble::UIBubble(RowPtr<TableRoomNode> nodeConfig, Node* node, ClickAction onClick)
    : UIBubbleBase(nodeConfig->id, node), _nodeConfig(std::move(nodeConfig)) {
  SetName(fmt::format("{}_{}", Name(), Id()));
  Lobby::OnClick(*node, "PlaceBg", Guard(this, [this, onClick] { onClick(this, _nodeConfig); }));
  UpdateStatus();
}

SpritePtr UIBubble::IconSprite() const { return GetItem<Image>("PlaceBg/PlaceIcon")->GetSprite(); }

void UIBubble::UpdateStatus() {
  constexpr float kSettleSeconds = 0.1f;
  const Ref<Room> room = RoomManager::Instance().CurrentInRoom();
  if (!room || !room->GetNode(Id())) return;
  // A row without an icon name keeps the picture that the node already has.
  if (const SpritePtr icon = PieceSprite(_nodeConfig->iconResName))
    GetItem<Image>("PlaceBg/PlaceIcon")->SetSprite(icon);
  GetItem<Image>("PlaceBg/Background")
      ->SetSprite(PieceSprite(_nodeConfig->isRvGet ? "ui_home_main_bg_buildTouchPointSpecial2"
                                                   : "ui_home_main_bg_buildTouchPoint"));
  const auto animator = GetItem<Animator>("PlaceBg");
  animator->CallAfter(kSettleSeconds, [animator] {
    // The bubbles may have been hidden during the delay, so the node's state is read only now, not
    // when the call is scheduled.
    if (animator->OwnNode().ActiveInHierarchy()) animator->SetTrigger("normal");
  });
}

}  // namespace velmora

/*
 * Ties one style of a room node to the scene object that draws it. The config and the node are
 * held by reference, so both must outlive the item. UpdateSpriteAndOffset picks the anchor, makes
 * the graphic on its first call and reuses it afterwards; the other methods forward to that
 * graphic. Before then the queries answer false or zero, and a callback passed to an action is
 * dropped without being called.
 */
#include "home/rooms/room_item.h"

#include "assets/resources_manager.h"
#include "engine/core/numbers.h"
#include "home/rooms/room.h"
#include "home/rooms/room_item_graphic.h"
#include "home/rooms/view/home_view_config.h"

namespace velmora {

RoomItem::RoomItem(const RoomItemCfg& viewConfig, RoomNode& roomNode) : _graphicConfig(viewConfig), _node(roomNode) {
  if (!IsOld()) _icon = GetItemIcon(Id(), GetRoom().ResId());
}

RoomItem::~RoomItem() = default;

// The name is what follows the last '#': "a#b" gives "b_2d_256". Without a '#', rfind returns
// npos, which wraps to 0 when 1 is added, so the whole id is used.
SpritePtr RoomItem::GetItemIcon(std::string_view itemId, int roomResId) {
  const std::string_view name = itemId.substr(itemId.rfind('#') + 1);
  // A style without an icon is shown by its node's picture.
  return ResourcesManager::Instance().GetSpriteVariant(fmt::format("Icon{}", roomResId), fmt::format("{}_2d_256", name),
                                                       false, /*ignoreErrorLog=*/true);
}

const std::string& RoomItem::Id() const { return _graphicConfig.id; }
bool RoomItem::IsOld() const { return _graphicConfig.oldFurItemCfg.isOld; }
const std::string& RoomItem::Controller() const { return _graphicConfig.animItemCfg.controller; }
const std::vector<AnimItemEffect>& RoomItem::Effects() const { return _graphicConfig.animItemCfg.effects; }
Room& RoomItem::GetRoom() const { return _node.GetRoom(); }

bool RoomItem::IsReady() const { return _graphic && _graphic->IsReady(); }
bool RoomItem::IsShown() const { return _graphic && _graphic->IsShown(); }
Vec2 RoomItem::Offset() const { return _graphic ? _graphic->Offset() : Vec2(0); }
Vec3 RoomItem::ScreenPos() const { return _graphic ? _graphic->ScreenPos() : Vec3(0); }
Vec3 RoomItem::WorldPosition() const { return _graphic ? _graphic->WorldPosition() : Vec3(0); }
bool RoomItem::CanOneTimeChoice() const { return _graphic && _graphic->CanOneTimeChoice(); }
float RoomItem::GetChangeDifferentItemLength() const { return _graphic ? _graphic->GetChangeDifferentItemLength() : 0; }
bool RoomItem::TouchMe(Point screenPos) const { return !IsOld() && _graphic && _graphic->TouchMe(screenPos); }

// The last candidate that applies wins, so an entry with an empty key works as a default only when
// it stands before the others.
void RoomItem::UpdateSpriteAndOffset() {
  Vec2 anchor(0);
  for (const OffsetInfoCfg& candidate : _graphicConfig.offsetItemCfg.pos) {
    if (AnchorApplies(candidate.key)) anchor = candidate.value;
  }
  if (_graphic) return _graphic->SetItemSprite(anchor);
  // The constructor shows the object itself, so a new graphic needs no SetItemSprite call.
  _graphic = std::make_unique<RoomItemGraphic>(*this, anchor);
}

// A key is the id of another node's item, which begins with that node's id and an underscore.
bool RoomItem::AnchorApplies(const std::string& key) {
  if (key.empty()) return true;
  // "12_3" gives 12. A key without an underscore is parsed whole.
  const std::optional<int64_t> parentId = Numbers::TryParseInt64(key.substr(0, key.find('_')));
  if (!parentId) return false;
  // The node is told of the parent even when the parent currently shows another item and the
  // anchor is refused.
  _node.SetParentId(*parentId);
  const Ref<RoomNode> parent = GetRoom().GetNode(*parentId);
  return parent && parent->CurrentItem() && parent->CurrentItem()->Id() == key;
}

void RoomItem::PendingReceived() {
  // The graphic must exist first, or the confirm animation below would be skipped.
  UpdateSpriteAndOffset();
  OnChangeDifferentItem(nullptr);
}

void RoomItem::ClearGraphic() {
  if (_graphic) _graphic->Clear();
}

void RoomItem::PlayAnim() {
  if (_graphic) _graphic->PlayAnim();
}

void RoomItem::PlayCleanRoomAnim(Action<> animEnd) {
  if (_graphic) _graphic->PlayCleanRoomAnim(std::move(animEnd));
}

void RoomItem::OnTap() {
  if (_graphic) _graphic->PlayAnimation(Room::ANI_TAP);
}

void RoomItem::OnNormal() {
  if (_graphic) _graphic->PlayAnimation(Room::ANI_NORMAL);
}

void RoomItem::OnSelected() {
  if (_graphic) _graphic->PlayAnimation(Room::ANI_CHOICE);
}

void RoomItem::OnConfirm(Action<> animEnd) {
  if (_graphic) _graphic->PlayAnimation(Room::ANI_FIRST_CONFIRM, std::move(animEnd));
}

void RoomItem::PlayEffect() {
  if (_graphic) _graphic->PlayEffect(true);
}

void RoomItem::StopEffect() {
  if (_graphic) _graphic->StopEffect();
}

void RoomItem::SetPlayEffect(bool playEffect) {
  if (_graphic) _graphic->SetPlayEffect(playEffect);
}

}  // namespace velmora

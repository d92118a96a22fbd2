/*
 * Puts one item of a node on show and keeps the nodes tied to it in step. SetItem is the centre:
 * the old item, a moved anchor and the reset to the saved style all go through it. When no confirm
 * animation is asked for, it also renews the linked objects, both those this node shows inside
 * others and those others show inside this one. HideNodes and RecoverNodes form a pair that shares
 * _hideNodesTag and has to run in that order.
 */
#include "home/rooms/room_node.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/render/camera.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "home/rooms/room.h"
#include "home/rooms/room_item_graphic.h"
#include "home/rooms/view/home_view_config.h"

namespace velmora {
namespace {

// From "nodeId#objectName".
std::optional<ControlNode> ParseControlNode(std::string_view text) {
  // "12#lamp" gives node 12 and the object lamp. "12" and "x#lamp" are logged, and the constructor
  // leaves them out.
  const std::vector<std::string> parts = Strings::Split(text, '#');
  const std::optional<int> nodeId = parts.size() >= 2 ? Numbers::TryParseInt(parts[0]) : std::nullopt;
  if (nodeId) return ControlNode{*nodeId, parts[1]};
  DebugUtil::LogError("showNodes entry is malformed: {0}", text);
  return std::nullopt;
}

}  // namespace

// The graphic config is kept by reference and has to outlive the node. The name is built from
// _config, which member order sets before _transform, because the parameter has been moved from by
// then.
RoomNode::RoomNode(const RoomNodeCfg& graphicConfig, RowPtr<TableRoomNode> config, Room& room)
    : _graphicConfig(graphicConfig),
      _config(std::move(config)),
      _room(room),
      _transform(Node::Create(fmt::format("Node_{}", _config->id), room.Transform())) {
  for (const RoomItemCfg& item : graphicConfig.ItemCfgs) _itemList.push_back(std::make_unique<RoomItem>(item, *this));
  for (const std::string& text : _config->showNodes) {
    if (const auto control = ParseControlNode(text)) _showNodes.push_back(*control);
  }
}

RoomNode::~RoomNode() = default;

int RoomNode::RenderQueue() const { return _graphicConfig.baseNodeCfg.renderQueue + Room::QUEUE_BASE_ITEM; }

// Takes the first item that has a position at all; it stands in for the anchor while no item is
// current.
std::optional<Vec2> RoomNode::FirstAnchor() const {
  for (const RoomItemCfg& item : _graphicConfig.ItemCfgs) {
    if (!item.offsetItemCfg.pos.empty()) return item.offsetItemCfg.pos.front().value;
  }
  return std::nullopt;
}

Vec2 RoomNode::Offset() const { return _currentItem ? _currentItem->Offset() : FirstAnchor().value_or(Vec2(0)); }

Vec3 RoomNode::ScreenPos() const {
  if (_currentItem) return _currentItem->ScreenPos();
  const std::optional<Vec2> anchor = FirstAnchor();
  return anchor ? RoomItemGraphic::ConvertOffsetToScreenPos(_room.GetCamera(), *anchor) : Vec3(0);
}

Vec3 RoomNode::WorldPos() const { return _room.GetCamera()->ScreenToWorldPoint(ScreenPos()); }

Ref<RoomItem> RoomNode::GetItem(std::string_view itemId) const {
  const auto found = std::ranges::find(_itemList, itemId, &RoomItem::Id);
  return found == _itemList.end() ? nullptr : found->get();
}

Ref<RoomItem> RoomNode::GetItem(int index) const {
  return index >= 0 && index < std::ssize(_itemList) ? _itemList[index].get() : nullptr;
}

std::vector<Ref<RoomItem>> RoomNode::ItemListWithOutOld() const {
  std::vector<Ref<RoomItem>> styles;
  for (const auto& item : _itemList) {
    if (!item->IsOld()) styles.emplace_back(item.get());
  }
  return styles;
}

void RoomNode::SetItem(const std::string& itemId, bool change, bool playEffect) {
  if (itemId.empty() || itemId == "0") return ShowOldItem();
  if (const Ref<RoomItem> item = GetItem(itemId)) {
    // The former item goes first, as the node shows one at a time. An unknown id skips this block,
    // and the current item stays.
    if (_currentItem) _currentItem->ClearGraphic();
    _currentItem = item;
    item->UpdateSpriteAndOffset();
    if (change) {
      item->OnChangeDifferentItem(nullptr);
    } else {
      item->OnNormal();
    }
    item->SetPlayEffect(playEffect);
  }
  _room.UpdateNodeIfParentIs(Id());
  // With the confirm animation, the linked objects are not touched here.
  if (change) return;
  SetShowNodes(true, false);
  ReverseControlNodes();
}

void RoomNode::ShowOldItem() {
  bool hasOld = false;
  for (const auto& item : _itemList) {
    // An old item with one of the ids that stand for "the old item" would ask for itself without end.
    if (!item->IsOld() || item->Id().empty() || item->Id() == "0") continue;
    hasOld = true;
    // Each call replaces the item before, so with several old items the last one stays current.
    SetItem(item->Id(), false, false);
  }
  // Only the graphic goes: _currentItem stays set, so Offset and ScreenPos still ask it.
  if (!hasOld && _currentItem) _currentItem->ClearGraphic();
}

void RoomNode::UpdateItemOffset() {
  if (_currentItem && _currentItem->IsShown()) SetItem(_currentItem->Id(), false, false);
}

void RoomNode::ResetDefault() {
  const std::string selectId = _room.Data().GetNodeSelectedItemId(Id());
  SetItem(selectId, false, false);
  if (const auto item = GetItem(selectId)) item->OnDeSelect();
}

void RoomNode::PlayCleanRoomAnim(Action<> animEnd) {
  // One more than the items, so that an item that ends at once does not end the whole while others have yet to start.
  const auto waiting = std::make_shared<int>(1);
  // The counter is shared with the items' callbacks, so it lives on after the method returns. With
  // two old items it climbs from 1 to 3, and three calls bring it to 0. With none, the closing
  // call below runs animEnd at once.
  const Action<> oneEnded = [waiting, animEnd] {
    if (--*waiting == 0) animEnd();
  };
  for (const auto& item : _itemList) {
    if (!item->IsOld() || !item->HasGraphic()) continue;
    ++*waiting;
    item->PlayCleanRoomAnim(oneEnded);
  }
  oneEnded();
}

void RoomNode::PlayEffect() {
  for (const auto& style : ItemListWithOutOld()) style->PlayEffect();
}

void RoomNode::StopEffect() {
  for (const auto& style : ItemListWithOutOld()) style->StopEffect();
}

void RoomNode::ClearGraphic() {
  for (const auto& item : _itemList) item->ClearGraphic();
}

void RoomNode::SetShowNodes(bool isShow, bool playAnim) {
  for (const ControlNode& control : _showNodes) {
    const Ref<RoomNode> holder = _room.GetNode(control.roomNodeId);
    if (!holder) continue;
    for (const Ref<Node>& itemObject : holder->Transform()->Children()) {
      const Ref<Node> object = itemObject->Find(control.findObjName);
      if (!object) continue;
      object->SetActive(isShow);
      const Ref<Animator> animator = object->Get<Animator>();
      if (isShow && playAnim && animator) animator->TryPlay("appear");
    }
  }
}

void RoomNode::ReverseControlNodes() {
  for (const auto& [id, other] : _room.AllNodesDic()) {
    const bool controlsThis = std::ranges::count(other->ShowNodes(), Id(), &ControlNode::roomNodeId) > 0;
    // Goes by the saved style, so one that is merely being tried does not count.
    if (controlsThis && !StringExtension::IsEmptyString(_room.Data().GetNodeSelectedItemId(other->Id()))) {
      other->SetShowNodes(true, false);
    }
  }
}

void RoomNode::SetChoiceNodes(bool isShow) {
  for (const int nodeId : _config->choiceHideNodes) {
    const Ref<RoomNode> other = _room.GetNode(nodeId);
    if (!other) continue;
    // The node is moved and stays active. Coming back puts it at local zero, so that has to be its
    // normal place.
    other->Transform()->SetLocalPosition(isShow ? Vec3(0) : kRoomParkingPlace);
    // These objects hang under other nodes and do not move along, so they are switched separately.
    if (_room.Data().GetNodeStatus(other->Id()) == RoomNodeStatus::Received) other->SetShowNodes(isShow, false);
  }
}

void RoomNode::HideNodes() {
  // A second call before RecoverNodes would record the objects as inactive, and they would then
  // stay hidden.
  _hideNodesTag.clear();
  for (const std::string& name : _config->hideNodes) {
    for (const Ref<Node>& itemObject : _transform->Children()) {
      const Ref<Node> object = itemObject->Find(name);
      if (!object || itemObject->Name().find("_old") != std::string::npos) continue;
      // One state is kept per name: emplace leaves the first one in place when the name turns up
      // again.
      _hideNodesTag.emplace(name, object->ActiveSelf());
      object->SetActive(false);
    }
  }
}

void RoomNode::RecoverNodes() {
  for (const std::string& name : _config->hideNodes) {
    const auto tag = _hideNodesTag.find(name);
    for (const Ref<Node>& itemObject : _transform->Children()) {
      // A name that has no tag ends up inactive, which is why HideNodes has to run first.
      if (const Ref<Node> object = itemObject->Find(name)) object->SetActive(tag != _hideNodesTag.end() && tag->second);
    }
  }
}

}  // namespace velmora

/*
 * Builds a room's background and nodes in a coroutine, then passes requests for styles,
 * animations, effects, taps and camera moves on to them. InitGraphic first brings the saved
 * records up to date, because the build reads them to decide what each node shows. _nodes owns the
 * nodes while _nodeDic only points at them, so the two are filled and cleared together. Buying a
 * node or choosing its style here changes only the saved record; showing a style is a separate
 * call.
 */
#include "home/rooms/room.h"

#include <algorithm>

#include "configs/table_config_manage.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "home/rooms/view/home_view_config.h"

namespace velmora {

Room::Room(int roomId, int resId) : _roomResId(resId), _data(roomId, resId) {}

Room::~Room() { ClearGraphic(); }

void Room::InitGraphic(bool isInit) {
  // Also stops an earlier build that is still waiting for its frame, which would otherwise mark
  // the new graphics as ready.
  ClearGraphic();
  _data.InitNodeStorage();
  _data.UpdateNodeStorage();
  _initingGraphicCoroutine = CoroutineManager::Run(BuildGraphic(isInit));
}

Routine Room::BuildGraphic(bool isInit) {
  _graphic.emplace(Id(), _roomResId);
  // The failed graphic stays in place without nodes, so HasFailed keeps answering true until the
  // next ClearGraphic.
  if (HasFailed()) co_return;
  BuildNodes();
  if (isInit) {
    ShowStoredItems();
  } else {
    ShowAllOldItem();
  }
  // Whoever waits for the room is answered after a frame has shown it.
  co_await NextFrame();
  _initedGraphic = true;
}

void Room::BuildNodes() {
  _viewConfig = TableConfigManage::Instance().GetRoomNodeViewConfig(_roomResId);
  if (!_viewConfig) return DebugUtil::LogError("_roomId:{0} nodeOffsetConfig is null ", Id());
  if (_data.GetRoomNodes().empty()) return DebugUtil::LogError("_roomId:{0} nodeGameConfigList is null ", Id());
  if (_viewConfig->roomNodes.empty()) DebugUtil::LogError("_roomId:{0} nodeOffsetConfig.roomNodes is null ", Id());

  for (const RoomNodeCfg& entry : _viewConfig->roomNodes) {
    // The view config belongs to the room whose art is used, so its ids may differ from this
    // room's. With room 12 using the art of room 5, entry 503 finds row 1203.
    const auto row = _data.GetRoomNode(static_cast<int>(entry.id));
    if (!row) {
      DebugUtil::LogError("gameconfig not found :{0}", entry.id);
    } else if (_nodeDic.contains(entry.id)) {
      DebugUtil::LogError("_roomId:{0} node {1} is listed twice", Id(), entry.id);
    } else {
      const Ref<RoomNode> node = _nodes.emplace_back(std::make_unique<RoomNode>(entry, row, *this)).get();
      // Both ids lead to the same node, so callers may use either. The duplicate check above runs
      // before the node is made, so the first entry for an id is the one kept.
      _nodeDic.emplace(entry.id, node);
      _nodeDic.emplace(row->id, node);
    }
  }
}

void Room::ShowStoredItems() {
  for (const auto& node : _nodes) {
    if (_data.GetNodeStatus(node->Id()) == RoomNodeStatus::Received) {
      GetItem(node->Id(), false, false);
    } else {
      node->ShowOldItem();
    }
  }
}

bool Room::IsCurrentRoomReady() const {
  // A room without nodes passes too, since all_of is true for an empty list; _initedGraphic alone
  // then decides.
  return _initedGraphic && std::ranges::all_of(_nodes, [](const auto& node) { return node->IsReady(); });
}

void Room::ClearGraphic() {
  std::exchange(_initingGraphicCoroutine, nullptr).Stop();
  _initedGraphic = false;
  // The dictionary goes before the nodes it points to, and the nodes before the graphic whose root
  // is their parent.
  _nodeDic.clear();
  _nodes.clear();
  _graphic.reset();
}

void Room::Show() {
  if (_graphic) _graphic->Show();
}

void Room::Hide() {
  if (_graphic) _graphic->Hide();
}

Ref<RoomNode> Room::GetNode(int64_t nodeId) const {
  const Ref<RoomNode> node = _nodeDic.ValueOr(nodeId, nullptr);
  if (!node) DebugUtil::LogError("Node not found:{0}", nodeId);
  return node;
}

void Room::GetItem(int64_t nodeId, bool change, bool playEffect) {
  const Ref<RoomNode> node = GetNode(nodeId);
  if (!node) return;
  // Uses the node's Id(), since the argument may be its other id. StorageRoomNode makes a missing
  // record, so even this lookup can add one to the profile.
  const std::string selectId = _data.StorageRoomNode(node->Id())->SelectId();
  if (StringExtension::IsEmptyString(selectId)) return;
  if (!node->GetItem(selectId)) return DebugUtil::LogError("roomItem not found:{0}", nodeId);
  node->SetItem(selectId, change, playEffect);
}

void Room::SetItem(int64_t nodeId, const std::string& itemId, bool change, bool playEffect) {
  if (const auto node = GetNode(nodeId)) node->SetItem(itemId, change, playEffect);
}

void Room::SetNodeActive(int64_t id, bool active) {
  if (const auto node = GetNode(id)) node->Transform()->SetActive(active);
}

void Room::PlayAnim(int64_t nodeId) {
  const auto node = GetNode(nodeId);
  if (!node) return;
  Ref<RoomItem> item = node->GetItem(0);
  // An old item may hold the first place, which moves the first style to the second: both "old, A,
  // B" and "A, B" play A.
  if (item && item->IsOld()) item = node->GetItem(1);
  if (!item) return DebugUtil::LogError("roomItem not found:{0}", nodeId);
  item->PlayAnim();
}

void Room::PlayCleanRoomAnim(const TableRoomNode& row, Action<> animEnd) {
  // A row that is not for cleaning skips the lookup, so nothing is logged and animEnd runs at
  // once.
  const Ref<RoomNode> node = row.isClear ? GetNode(row.id) : nullptr;
  if (!node) return animEnd();
  node->PlayCleanRoomAnim(std::move(animEnd));
}

void Room::ClearAllGraphic() {
  for (const auto& node : _nodes) {
    if (!node->Config()->isClear) node->ClearGraphic();
  }
}

void Room::ShowAllOldItem() {
  for (const auto& node : _nodes) {
    if (node->Config()->isClear) continue;
    // A oneTimeClean node gets no old item but still goes through SetShowNodes.
    if (!node->Config()->oneTimeClean) node->ShowOldItem();
    node->SetShowNodes(false, true);
  }
}

void Room::PlayEffect() {
  for (const auto& node : _nodes) node->PlayEffect();
}

void Room::StopEffect() {
  for (const auto& node : _nodes) node->StopEffect();
}

void Room::UpdateNodeIfParentIs(int64_t nodeId) {
  // Anchors may name each other in a ring; each node of it is then shown once.
  const auto isUpdating = [this](int64_t id) { return std::ranges::count(_updatingParents, id) > 0; };
  const Ref<RoomNode> parent = _nodeDic.ValueOr(nodeId, nullptr);
  // Needed beyond the missing id itself: a node with an unknown parent also resolves to null below
  // and would match a null parent.
  if (!parent) return;
  _updatingParents.push_back(parent->Id());
  for (const auto& node : _nodes) {
    // A parent may be named by either of its ids, so nodes are compared, not ids. If A and B name
    // each other, a call for B nested in the one for A passes over A, which is still on the list.
    if (_nodeDic.ValueOr(node->ParentId(), nullptr) == parent && !isUpdating(node->Id())) node->UpdateItemOffset();
  }
  _updatingParents.pop_back();
}

Vec3 Room::GetRoomNodeScreenPos(int64_t nodeId) const {
  const auto node = GetNode(nodeId);
  return node ? node->ScreenPos() : Vec3(0);
}

Ref<RoomNode> Room::TapNode(Point screenPos) {
  RoomNode* front = nullptr;
  for (const auto& node : _nodes) {
    // The strict comparison lets the earlier node in the list win when render queues are equal.
    if (node->TouchMe(screenPos) && (!front || node->RenderQueue() > front->RenderQueue())) front = node.get();
  }
  if (front) front->CurrentItem()->OnTap();
  return front;
}

void Room::BuyNode(int64_t nodeId) {
  if (_data.IsGetNode(nodeId)) _data.SetNodeStatus(nodeId, RoomNodeStatus::UnLock);
}

void Room::UpdateNodeSelect(int64_t nodeId, std::string selectId) {
  // SetNodeStatus would make a record for an unknown id, so this check has to come first.
  if (!_data.IsGetNode(nodeId)) return;
  _data.SetNodeStatus(nodeId, RoomNodeStatus::Received);
  _data.SetSelectId(nodeId, std::move(selectId));
}

void Room::FocusOn(int64_t nodeId) {
  const auto node = GetNode(nodeId);
  if (!node) return;
  const TableRoomNode& row = *node->Config();
  // The row's own framing is tried first. On a screen twice as tall as wide the whole room has
  // size 8.6, so a focus at (1, 2) allows up to 8.6 - 2 * 2 = 4.6: a focusScale of 4 is used,
  // while 5 falls through to the item.
  if (_camera.TryFocusAt({row.focusX, row.focusY}, row.focusScale)) return;
  if (const auto item = node->CurrentItem()) _camera.FocusTowards(item->WorldPosition(), node->Offset());
}

}  // namespace velmora

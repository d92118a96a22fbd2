/*
 * Keeps the saved state of a room's nodes and works out which of them open when another is
 * obtained. Config rows supply the graph and the profile holds the status, so each question about
 * status reads the record afresh. Reading a node's status never adds a node record, while setting
 * it does. InitNodeStorage should run before UpdateNodeStorage, which passes over nodes that have
 * no record.
 */
#include "home/rooms/room_data.h"

#include <algorithm>

#include "configs/table_config_manage.h"
#include "engine/core/log.h"
#include "home/rooms/room_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// Asked at each use, so the rule follows the current chapter and not the one in which the room was
// made.
bool FollowsSuccessors() { return RoomManager::Instance().RoomChapter() == RoomData::kSuccessorChapter; }

}  // namespace

RoomData::RoomData(int roomId, int resId)
    : _roomId(roomId),
      _roomConfig(TableConfigManage::Instance().GetTableRoom(roomId)),
      _nodeConfigs(TableConfigManage::Instance().GetTableRoomNode(roomId)) {
  for (const auto& row : _nodeConfigs) {
    _nodeConfigsDict[row->id] = row;
    // Row 1203 in a room with resId 5 is also filed under 3 + 5 * 100 = 503. Assigning the own id
    // but emplacing this one lets an own id win any clash, whichever row comes first.
    _nodeConfigsDict.emplace(row->id % ROOM_RATIO + resId * ROOM_RATIO, row);
  }
  if (_roomConfig) GetStorageRoom();
}

RowPtr<TableRoomNode> RoomData::GetRoomNode(int nodeId) const {
  const auto found = _nodeConfigsDict.find(nodeId);
  return found == _nodeConfigsDict.end() ? nullptr : found->second;
}

// Looked up each time: a profile from the server brings records of its own.
std::shared_ptr<StorageRoom> RoomData::GetStorageRoom() const {
  auto& rooms = StorageManager::GetStorage<StorageHome>()->RoomData();
  if (const auto record = rooms.ValueOr(_roomId)) return record;
  const auto record = rooms.GetOrAdd(_roomId);
  record->SetId(_roomId);
  return record;
}

std::shared_ptr<StorageNode> RoomData::GetNodeStorage(int64_t nodeId) const {
  return GetStorageNodes().ValueOr(nodeId);
}

RoomNodeStatus RoomData::GetNodeStatus(int64_t nodeId) const {
  const auto record = GetNodeStorage(nodeId);
  return record ? StatusOf(*record) : RoomNodeStatus::Lock;
}

std::string RoomData::GetNodeSelectedItemId(int64_t nodeId) const {
  const auto record = GetNodeStorage(nodeId);
  return record ? record->SelectId() : "";
}

void RoomData::SetNodeStatus(int64_t id, RoomNodeStatus status) {
  StorageRoomNode(id)->SetStatus(static_cast<int>(status));
}

void RoomData::SetSelectId(int64_t nodeId, std::string selectId) {
  if (const auto record = GetNodeStorage(nodeId)) record->SetSelectId(std::move(selectId));
}

std::shared_ptr<StorageNode> RoomData::StorageRoomNode(int64_t nodeId) {
  if (const auto record = GetNodeStorage(nodeId)) return record;
  const auto record = GetStorageNodes().GetOrAdd(nodeId);
  record->SetId(nodeId);
  return record;
}

void RoomData::UnLockNextNode(int64_t nodeId) {
  // Saved before the scan below, because AreAllReceived has to count this node as well.
  SetNodeStatus(nodeId, RoomNodeStatus::Received);
  if (FollowsSuccessors()) {
    const auto row = GetRoomNode(static_cast<int>(nodeId));
    if (!row) return;
    if (!row->nextNode.empty()) {
      // A first entry below 1 means that nothing follows, whereas an empty list falls through to
      // the predecessor scan.
      if (row->nextNode.front() < 1) return;
      for (const int next : row->nextNode) {
        // A successor already obtained keeps its status; any other is opened, even if it had no
        // record yet.
        if (GetNodeStatus(next) != RoomNodeStatus::Received) SetNodeStatus(next, RoomNodeStatus::UnLock);
      }
      return;
    }
  }
  for (const auto& row : _nodeConfigs) {
    if (!row->preNode || row->preNode->empty()) continue;
    const std::vector<int>& before = *row->preNode;
    const bool waitsForIt = std::ranges::count(before, nodeId) > 0 && before.front() >= 1;
    // With predecessors 1 and 2, obtaining 1 leaves the node locked, and obtaining 2 then opens
    // it.
    if (waitsForIt && IsLocked(row->id) && AreAllReceived(before)) SetNodeStatus(row->id, RoomNodeStatus::UnLock);
  }
}

void RoomData::InitNodeStorage() {
  for (const auto& row : _nodeConfigs) {
    // isOpen matters only for a new record; existing progress is never reset here.
    if (!IsGetNode(row->id)) SetNodeStatus(row->id, row->isOpen ? RoomNodeStatus::UnLock : RoomNodeStatus::Lock);
  }
}

void RoomData::UpdateNodeStorage() {
  // One pass is enough: Reopen only sets UnLock, and only Received nodes open others.
  for (const auto& row : _nodeConfigs) {
    if (!FollowsSuccessors()) {
      if (row->preNode && AreAllReceived(*row->preNode)) Reopen(row->id);
    } else if (GetNodeStatus(row->id) == RoomNodeStatus::Received) {
      for (const int next : row->nextNode) Reopen(next);
    }
  }
}

// GetNodeStatus also answers Lock for a missing record, so the record is checked first. Ids that
// stand for no node are thereby ignored by Reopen.
bool RoomData::IsLocked(int nodeId) const { return IsGetNode(nodeId) && GetNodeStatus(nodeId) == RoomNodeStatus::Lock; }

bool RoomData::AreAllReceived(const std::vector<int>& nodeIds) const {
  return std::ranges::all_of(nodeIds, [this](int id) { return GetNodeStatus(id) == RoomNodeStatus::Received; });
}

void RoomData::Reopen(int nodeId) {
  if (!IsLocked(nodeId)) return;
  SetNodeStatus(nodeId, RoomNodeStatus::UnLock);
  Log::Warning("挂点状态重置 {}\t{}", _roomId, nodeId);
}

}  // namespace velmora

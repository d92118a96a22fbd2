#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "configs/rows/room_rows.h"
#include "storage/records/room_records.h"

namespace velmora {

// A node's id is its room's id times this, plus a number below it.
inline constexpr int ROOM_RATIO = 100;

// Saved as its number. Also known as RoomItem::Status.
enum class RoomNodeStatus { Lock, UnLock, Received };

inline RoomNodeStatus StatusOf(const StorageNode& record) { return static_cast<RoomNodeStatus>(record.Status()); }

// The node graph of one room: its rows, its saved record, and the rules by which obtaining a node opens others.
class RoomData {
 public:
  // In this chapter a node opens its successors; in every other, a node opens once all its predecessors are obtained.
  static constexpr int kSuccessorChapter = 1001;

  // Gives the room a record in the profile if it has none.
  RoomData(int roomId, int resId);

  const RowPtr<TableRoom>& RoomConfig() const { return _roomConfig; }
  int RoomId() const { return _roomId; }
  std::string RoomName() const { return _roomConfig ? _roomConfig->roomName : ""; }
  int SoundId() const { return _roomConfig ? _roomConfig->soundId : 0; }

  // By its own id, or by its id in the room whose art this one uses. Null when there is none.
  RowPtr<TableRoomNode> GetRoomNode(int nodeId) const;
  const Rows<TableRoomNode>& GetRoomNodes() const { return _nodeConfigs; }

  std::shared_ptr<StorageRoom> GetStorageRoom() const;
  auto& GetStorageNodes() const { return GetStorageRoom()->RoomNodes(); }
  // Null when the node has no record.
  std::shared_ptr<StorageNode> GetNodeStorage(int64_t nodeId) const;
  bool IsGetNode(int64_t nodeId) const { return GetNodeStorage(nodeId) != nullptr; }
  RoomNodeStatus GetNodeStatus(int64_t nodeId) const;
  // Empty when no style is chosen.
  std::string GetNodeSelectedItemId(int64_t nodeId) const;

  void SetNodeStatus(int64_t id, RoomNodeStatus status);
  // Does nothing for a node without a record.
  void SetSelectId(int64_t nodeId, std::string selectId);
  // The node's record, which is made if it is missing.
  std::shared_ptr<StorageNode> StorageRoomNode(int64_t nodeId);
  // The node is obtained, and those that waited for it open.
  void UnLockNextNode(int64_t nodeId);

  // Gives every row a record.
  void InitNodeStorage();
  // Opens the nodes that should be open already, as when an update has changed the graph.
  void UpdateNodeStorage();

 private:
  bool IsLocked(int nodeId) const;
  bool AreAllReceived(const std::vector<int>& nodeIds) const;
  void Reopen(int nodeId);

  int _roomId;
  RowPtr<TableRoom> _roomConfig;
  Rows<TableRoomNode> _nodeConfigs;
  std::unordered_map<int, RowPtr<TableRoomNode>> _nodeConfigsDict;
};

}  // namespace velmora

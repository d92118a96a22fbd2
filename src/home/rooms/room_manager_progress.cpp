/*
 * Tells how far rooms and their nodes have come, and saves new unlocks in StorageHome. A node
 * counts as unlocked in two ways: its status in the room's record is Received, or its id stands in
 * UnLockNodeByOther. The decoration rate reads only the first of these, and CanUnLockNewRoom uses
 * that rate to decide whether the next room of the chapter may be offered.
 */
#include <algorithm>
#include <cmath>

#include "configs/global_config_manager.h"
#include "configs/table_config_manage.h"
#include "economy/wallet/user_data.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "home/rooms/ports.h"
#include "home/rooms/room_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

std::shared_ptr<StorageRoom> RecordOf(int roomId) {
  const auto home = StorageManager::FindStorage<StorageHome>();
  return home ? home->RoomData().ValueOr(roomId) : nullptr;
}

}  // namespace

std::shared_ptr<StorageRoom> RoomManager::GetStorageRoom() const {
  return _currentInRoom ? _currentInRoom->Data().GetStorageRoom() : nullptr;
}

bool RoomManager::IsUnLock(int roomId) const {
  // Collect rooms do not use the saved UnLockRoom map; progress, keys or being active opens them.
  if (IsCollectRoom(roomId)) return IsCollectRoomUnLock(roomId);
  const auto home = StorageManager::FindStorage<StorageHome>();
  return home && home->UnLockRoom().ContainsKey(roomId);
}

void RoomManager::SaveUnLockStorageRoom(int roomId) {
  const auto home = StorageManager::FindStorage<StorageHome>();
  if (home && !home->UnLockRoom().ContainsKey(roomId)) home->UnLockRoom().Set(roomId, roomId);
}

int RoomManager::CanUnLockNewRoom(bool openUI) {
  const int last = GetLastUnLockRoomId();
  // The last unlocked room has to be complete before another is offered: nine of ten nodes make 90
  // and stop here.
  if (!RecordOf(last) || GetRoomDecorationRate(last) * 100 < 100) return kNoRoom;
  const int next = GetNextRoomChapter(last);
  if (next < 1) return kNoRoom;
  // Opening the window does not unlock the room; nothing is saved here.
  if (openUI) UIManager::Instance().OpenWindow(UINameConst::UIPopupUnlockRoom, {next});
  return next;
}

std::string RoomManager::GetLockRoomStr(int nodeId) const {
  // The integer division drops the node's part of the id and leaves the room's.
  const auto room = TableConfigManage::Instance().GetTableRoom(nodeId / ROOM_RATIO);
  if (!room || room->roomName.empty() || IsUnLock(room->id)) return {};
  return Localized("UI_Sign_treasure_text", Localized(room->roomName));
}

float RoomManager::GetRoomDecorationRate(int roomId, int& decNum, int& rvNum, bool ignoreUnlock) const {
  // Set before the early returns, so the caller's counts hold 0 when there is nothing to count.
  decNum = rvNum = 0;
  if (!ignoreUnlock && !IsUnLock(roomId)) return 0;
  const Rows<TableRoomNode> rows = TableConfigManage::Instance().GetTableRoomNode(roomId);
  const auto record = RecordOf(roomId);
  if (rows.empty() || !record) return 0;

  for (const auto& [nodeId, node] : record->RoomNodes()) {
    if (StatusOf(*node) != RoomNodeStatus::Received) continue;
    const bool isVideo = std::ranges::any_of(rows, [&](const auto& row) { return row->isRvGet && row->id == nodeId; });
    ++(isVideo ? rvNum : decNum);
  }
  // Video nodes count on neither side of the rate. With ten rows, two of them video, and four
  // ordinary nodes and one video node received, the rate is 4 / 8 = 0.5 and rvNum is 1.
  const auto nodeCount = std::ranges::count_if(rows, [](const auto& row) { return !row->isRvGet; });
  return static_cast<float>(decNum) / static_cast<float>(nodeCount);
}

float RoomManager::GetRoomDecorationRate(int roomId, bool ignoreUnlock) const {
  int decNum = 0;
  int rvNum = 0;
  return GetRoomDecorationRate(roomId, decNum, rvNum, ignoreUnlock);
}

bool RoomManager::IsRoomFinish(int roomId) const {
  const float percent = GetRoomProgress(roomId) * 100;
  // An infinite progress would pass the comparison, so it is ruled out first.
  return std::isfinite(percent) && percent >= 100;
}

bool RoomManager::IsRoomNodeUnlock(int nodeId) const {
  if (IsRoomNodeUnlockOther(nodeId)) return true;
  const auto room = RecordOf(nodeId / ROOM_RATIO);
  const auto node = room ? room->RoomNodes().ValueOr(nodeId) : nullptr;
  return node && StatusOf(*node) == RoomNodeStatus::Received;
}

bool RoomManager::IsRoomNodeUnlockOther(int nodeId) const {
  const auto home = StorageManager::FindStorage<StorageHome>();
  return home && home->UnLockNodeByOther().ContainsKey(nodeId);
}

void RoomManager::UnlockRoomNode(int nodeId) {
  const auto home = StorageManager::FindStorage<StorageHome>();
  if (!home) return DebugUtil::LogError("RoomManager -> UnlockRoomNode({0}) : 非常严重的错误！", nodeId);
  std::vector<int> group = GlobalConfigManager::Instance().GetRoomNodes(nodeId);
  // Without a group the node stands alone. With one, just the ids it lists are unlocked, so nodeId
  // has to be among them to be unlocked itself.
  if (group.empty()) group = {nodeId};
  for (const int id : group) {
    // The status in the room's record stays as it is, so this does not raise the decoration rate.
    home->UnLockNodeByOther().Set(id, id);
    GameBIManager::Instance().SendBuyNodeBI(id);
    GameBIManager::Instance().SendDecoEventPurchaseStyle(id / ROOM_RATIO, id, 0);
  }
}

bool RoomManager::CheckIsCanBuyNode(const TableRoomNode* nodeCfg, std::string* lockTips) const {
  // Just a video node that is still locked goes on to the daily sign check. A null config counts
  // as buyable, and lockTips is not written on this path.
  if (!nodeCfg || !nodeCfg->isRvGet || IsRoomNodeUnlock(nodeCfg->id)) return true;
  return !signInRoomNodes->CheckIsDailySignRoomNode(nodeCfg->id, lockTips);
}

std::string RoomManager::GetRoomNodeString(int nodeId) const {
  const auto row = TableConfigManage::Instance().GetRoomNode(nodeId);
  return row && !StringExtension::IsEmptyString(row->nameKey) ? Localized(row->nameKey) : "";
}

int RoomManager::GetCurRoomNodeId() const {
  if (!_currentInRoom) return 0;
  const RoomData& data = _currentInRoom->Data();
  for (const auto& [nodeId, node] : data.GetStorageNodes()) {
    const auto row = data.GetRoomNode(static_cast<int>(nodeId));
    // The first match in storage order wins; a node without a table row is skipped.
    if (row && StatusOf(*node) == RoomNodeStatus::UnLock) return row->id;
  }
  return 0;
}

int RoomManager::GetCurRoomKey() const {
  const auto row = _currentInRoom ? _currentInRoom->Data().RoomConfig() : nullptr;
  return row ? row->keyType : 0;
}

SpritePtr RoomManager::GetRoomKeyIcon(int roomId, ResourceSubType subType) {
  if (roomId == 0) roomId = CurRoomId();
  const auto row = IsCollectRoom(roomId) ? TableConfigManage::Instance().GetTableRoom(roomId) : nullptr;
  // Ordinary rooms, and collect rooms without a row, share the icon of ResourceId::Key.
  return row ? UserData::GetResourceIcon(row->keyType, subType) : UserData::GetResourceIcon(ResourceId::Key, subType);
}

SpritePtr RoomManager::GetCurRoomKeyIcon(ResourceSubType subType) { return GetRoomKeyIcon(CurRoomId(), subType); }

}  // namespace velmora

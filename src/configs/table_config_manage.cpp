/*
 * Loads the room tables, indexes nodes and time lines by room, and answers lookups from them.
 * InitTableConfigs has to run before the table lookups find anything, and ReplaceRoomNode works on
 * the list and the index which that load leaves behind. View configurations are kept separately
 * and outlive a reload.
 */
#include "configs/table_config_manage.h"

#include "configs/config_const.h"
#include "configs/core/ports.h"
#include "configs/table_manager.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

// Only logs; the time line is stored either way. Three times with two nodes log the length error,
// while an empty list logs the missing configuration instead.
void CheckTimeLine(const TableRoomAnimTimeLine& timeLine) {
  if (timeLine.showTimeLine.empty() || timeLine.showRoomNode.empty()) {
    DebugUtil::LogError("严重错误！{0}房间时间线没有配置！", timeLine.roomId);
  } else if (timeLine.showTimeLine.size() != timeLine.showRoomNode.size()) {
    DebugUtil::LogError("Show Length Error{0}", timeLine.roomId);
  }
}

}  // namespace

void TableConfigManage::InitTableConfigs() {
  TableManager& tables = TableManager::Instance();
  tables.InitLocation(TableFolders::kRoom);
  const Tables& held = _tables;
  Tables loaded{
      .rooms = tables.GetTableOr(held.rooms.All()),
      .nodes = tables.GetTableOr(held.nodes.All()),
      .chapters = tables.GetTableOr(held.chapters),
      .collectChapters = tables.GetTableOr(held.collectChapters),
  };
  for (const auto& node : loaded.nodes.All()) loaded.nodesByRoom[node->roomId].push_back(node);
  if (const auto timeLines = tables.TryGetTable<TableRoomAnimTimeLine>()) {
    for (const auto& timeLine : *timeLines) {
      // If a room has several time lines, the last one stays.
      loaded.timeLinesByRoom[timeLine->roomId] = timeLine;
      CheckTimeLine(*timeLine);
    }
  } else {
    loaded.timeLinesByRoom = held.timeLinesByRoom;
  }
  // When the asset or its rows are missing, the replacement list of an earlier load stays in
  // force.
  if (const auto asset = LoadConfigText(fmt::format("{}/ReplaceRoomNode", TableFolders::kRoom))) {
    if (const auto rows = TableManager::DeSerialize<TableReplaceRoomNode>(asset->text)) {
      _replacements.assign(rows->begin(), rows->end());
    }
  }
  // Comes last because the steps above can throw, and until here _tables is untouched. The new
  // index holds the original nodes again, while _isReplace keeps its value, so after an earlier
  // replacement only a forced one takes effect.
  _tables = std::move(loaded);
}

int TableConfigManage::GetRoomResId(int id) const {
  const auto room = GetTableRoom(id);
  return room ? room->roomResId : -1;
}

Rows<TableRoomNode> TableConfigManage::GetTableRoomNode(int roomId) const {
  const auto found = _tables.nodesByRoom.find(roomId);
  return found == _tables.nodesByRoom.end() ? Rows<TableRoomNode>() : found->second;
}

RowPtr<TableRoomAnimTimeLine> TableConfigManage::GetRoomAnimTimeLine(int roomId) const {
  const auto found = _tables.timeLinesByRoom.find(roomId);
  return found == _tables.timeLinesByRoom.end() ? nullptr : found->second;
}

std::shared_ptr<HomeViewConfig> TableConfigManage::GetRoomNodeViewConfig(int roomResId) {
  constexpr int kAllViewTypes = 15;
  // The reference is to the map's own slot, so assigning to it fills the cache. If Build throws,
  // the slot stays null and the next call tries again.
  std::shared_ptr<HomeViewConfig>& config = _viewConfigs[roomResId];
  if (config) return config;
  try {
    config = configRoomView->Build(kAllViewTypes, fmt::format("RoomRes/Configs/Room/Room{}", roomResId), "pennoak");
  } catch (const std::exception& error) {
    DebugUtil::LogError(error);
  }
  return config;
}

void TableConfigManage::ReplaceRoomNode(bool isForce) {
  // The flag is set even when the call is forced, so a later unforced call does nothing.
  if (std::exchange(_isReplace, true) && !isForce) return;
  // All rooms are cleared before any node is added. In a single loop, two replacement nodes of
  // room 3 would leave only the second, as its erase would drop the first. It also makes a forced
  // repeat give the same lists instead of doubling them.
  for (const auto& node : _replacements) _tables.nodesByRoom.erase(node->roomId);
  for (const auto& node : _replacements) _tables.nodesByRoom[node->roomId].push_back(node);
}

}  // namespace velmora

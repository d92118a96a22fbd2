#pragma once

#include <memory>
#include <unordered_map>

#include "configs/rows/room_rows.h"
#include "framework/core/singleton.h"

namespace velmora {

class HomeViewConfig;

// The tables of the rooms. A lookup that finds nothing gives null.
class TableConfigManage : public Singleton<TableConfigManage> {
 public:
  // Throws TableError, and then leaves every table as it was. A table whose text has no rows keeps those it had. A
  // load undoes ReplaceRoomNode until that is forced.
  void InitTableConfigs();

  RowPtr<TableRoom> GetTableRoom(int id) const { return _tables.rooms.Find(id); }
  // -1 for an unknown room.
  int GetRoomResId(int id) const;
  // Empty for an unknown room.
  Rows<TableRoomNode> GetTableRoomNode(int roomId) const;
  RowPtr<TableRoomNode> GetRoomNode(int id) const { return _tables.nodes.Find(id); }
  const Rows<TableRoomChapter>& GetRoomChapters() const { return _tables.chapters; }
  const Rows<TableCollectRoomChapter>& GetCollectRoomChapters() const { return _tables.collectChapters; }
  RowPtr<TableRoomAnimTimeLine> GetRoomAnimTimeLine(int roomId) const;
  // Built on first use and then kept.
  std::shared_ptr<HomeViewConfig> GetRoomNodeViewConfig(int roomResId);

  // Gives each room of the replacement list that list's nodes, though not for GetRoomNode. Unless forced, only once.
  void ReplaceRoomNode(bool isForce);

 private:
  struct Tables {
    KeyedTable<TableRoom> rooms;
    KeyedTable<TableRoomNode> nodes;
    Rows<TableRoomChapter> chapters;
    Rows<TableCollectRoomChapter> collectChapters;
    std::unordered_map<int, Rows<TableRoomNode>> nodesByRoom;
    std::unordered_map<int, RowPtr<TableRoomAnimTimeLine>> timeLinesByRoom;
  };

  Tables _tables;
  Rows<TableRoomNode> _replacements;
  bool _isReplace = false;
  std::unordered_map<int, std::shared_ptr<HomeViewConfig>> _viewConfigs;
};

}  // namespace velmora

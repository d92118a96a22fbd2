#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "configs/rows/room_rows.h"
#include "home/rooms/room_item.h"

namespace velmora {

class Room;
struct RoomNodeCfg;

// An object inside a node's items that another node shows once it has a style.
struct ControlNode {
  int roomNodeId = 0;
  std::string findObjName;
};

// One spot of a room that the player renovates. It shows one of its items at a time: the old one, or a style.
class RoomNode : public Object {
 public:
  RoomNode(const RoomNodeCfg& graphicConfig, RowPtr<TableRoomNode> config, Room& room);
  ~RoomNode() override;

  int64_t Id() const { return _config->id; }
  const RowPtr<TableRoomNode>& Config() const { return _config; }
  Room& GetRoom() const { return _room; }
  // The parent of its items' objects.
  const Ref<Node>& Transform() const { return _transform; }
  // Of the nodes under a tap, the one with the highest gets it.
  int RenderQueue() const;
  // The node whose style decides where this one's anchor lies.
  int64_t ParentId() const { return _parentNodeId; }
  void SetParentId(int64_t nodeId) { _parentNodeId = nodeId; }

  // Its anchor: in the design, on the screen and in the world.
  Vec2 Offset() const;
  Vec3 ScreenPos() const;
  Vec3 WorldPos() const;

  Ref<RoomItem> CurrentItem() const { return _currentItem; }
  // Both are empty when there is none.
  Ref<RoomItem> GetItem(std::string_view itemId) const;
  Ref<RoomItem> GetItem(int index) const;
  // The styles on offer.
  std::vector<Ref<RoomItem>> ItemListWithOutOld() const;

  // No id, or "0", is the old item. `change` plays the item's confirm animation.
  void SetItem(const std::string& itemId, bool change, bool playEffect);
  void ShowOldItem();
  // Shows the current item again, at the anchor that now applies.
  void UpdateItemOffset();
  // Back to the saved style, after others were tried.
  void ResetDefault();
  bool IsReady() const { return !_currentItem || _currentItem->IsSettled(); }
  bool TouchMe(Point screenPos) const { return _currentItem && _currentItem->TouchMe(screenPos); }

  // `animEnd` is called once, when every old item has gone.
  void PlayCleanRoomAnim(Action<> animEnd);
  void PlayEffect();
  void StopEffect();
  // Hides every item.
  void ClearGraphic();

  const std::vector<ControlNode>& ShowNodes() const { return _showNodes; }
  void SetShowNodes(bool isShow, bool playAnim);
  // Has the nodes with a style show their objects inside this one again.
  void ReverseControlNodes();
  // Moves the nodes that are in the way of choosing a style for this one out of view, or back.
  void SetChoiceNodes(bool isShow);
  // Hides the objects that are in the way of its confirm animation, and puts them back as they were.
  void HideNodes();
  void RecoverNodes();

 private:
  std::optional<Vec2> FirstAnchor() const;

  const RoomNodeCfg& _graphicConfig;
  RowPtr<TableRoomNode> _config;
  Room& _room;
  Ref<Node> _transform;
  std::vector<std::unique_ptr<RoomItem>> _itemList;
  Ref<RoomItem> _currentItem;
  int64_t _parentNodeId = 0;
  std::vector<ControlNode> _showNodes;
  std::map<std::string, bool> _hideNodesTag;
};

}  // namespace velmora

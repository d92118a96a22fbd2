/*
 * Turns room plans into the rows of the game's room tables and writes each table as a JSON text
 * asset. MakeRoomTables goes through the rooms in the order given and collects room rows, node
 * rows and closing shows. The chapters are then built by sorting the rooms on whether they have a
 * collect key. Rows refer to each other by id alone, so the ids of rooms and nodes have to agree
 * across the tables.
 */
#include "pack/rooms/room_tables.h"

#include <algorithm>
#include <cmath>

#include "configs/config_const.h"
#include "economy/core/resource_id.h"
#include "home/rooms/room_manager.h"

namespace velmora::pack {
namespace {

// Rows of the sound table.
constexpr int kShowSound = 220;
constexpr int kShowStarsSound = 221;
constexpr std::pair<std::string_view, int> kMotionSounds[] = {
    {"sweep", 210}, {"fade", 211}, {"drop", 212}, {"hang", 213}, {"unroll", 213}};

// Takes the first entry whose name equals the node's motion. A motion without an entry stops the
// packing with the node's place in the content.
int SoundOf(const RoomPart& node) {
  for (const auto& [motion, sound] : kMotionSounds) {
    if (motion == node.motion) return sound;
  }
  throw ContentError(node.where, "the motion is one of drop, hang, unroll and fade");
}

// A room with a collect key of its own is paid for with it, others with the common key. Chapter
// applies the same test, so change both together.
int KeyOf(const RoomPlan& room) { return room.collectKey > 0 ? room.collectKey : ToInt(ResourceId::Key); }

TableRoom RoomRow(const RoomPlan& room) {
  TableRoom row;
  row.id = row.roomResId = room.id;
  row.keyType = KeyOf(room);
  row.isComingSoon = room.isComingSoon;
  row.roomName = room.NameKey();
  row.soundId = kShowSound;
  row.mapImgComplete = RoomPictureName(room, true);
  row.mapImgUndone = RoomPictureName(room, false);
  return row;
}

// As close as the camera may go on a 9:16 screen, and a little low, since the styles are offered at the bottom.
void SetFocus(TableRoomNode& row, const RoomPart& node) {
  constexpr float kSurfaceSize = 7.3f;
  constexpr float kPieceSize = 6.05f;
  constexpr float kReach = 0.8f;
  constexpr float kPixelsToReach = 250;
  constexpr float kLook = 60;
  row.focusScale = node.isSurface ? kSurfaceSize : kPieceSize;
  if (node.isSurface) return;
  // The look point lies 60 pixels below the anchor. A point 100 pixels right of the centre gives
  // 100 / 250 * 0.8 = 0.32, and from 250 pixels on the focus stays at 0.8.
  const Vec2 fromCentre = node.anchor + Vec2(0, kLook) - kRoomStage / 2.0f;
  const Vec2 focus = glm::clamp(fromCentre / kPixelsToReach, -1.0f, 1.0f) * kReach;
  row.focusX = focus.x;
  row.focusY = -focus.y;
}

// Links run both ways: preNode comes from the node's own list, while nextNode is found by
// searching the room for parts that name this node in theirs. A node that waits for nothing starts
// open.
TableRoomNode NodeRow(const RoomPlan& room, const RoomPart& node) {
  TableRoomNode row;
  row.id = node.nodeId;
  row.roomId = room.id;
  row.isOpen = node.after.empty();
  row.preNode = room.NodeIds(node.after);
  for (const RoomPart& other : room.parts) {
    if (std::ranges::count(other.after, node.name)) row.nextNode.push_back(other.nodeId);
  }
  row.choiceHideNodes = room.NodeIds(node.hides);
  row.isClear = node.kind == RoomPart::Kind::Mess;
  row.isRvGet = node.isVideo;
  // A free node names no resource at all, rather than a key with a price of 0.
  row.unLockResType = node.price > 0 ? KeyOf(room) : 0;
  row.unLockPrice = node.price;
  row.sound = SoundOf(node);
  row.nameKey = RoomPlan::NameKey(node);
  row.iconResName = row.decoraResName = NodeIconName(node);
  SetFocus(row, node);
  return row;
}

// However many pieces there are, they keep time with the show's tune.
TableRoomAnimTimeLine ShowRow(const RoomPlan& room) {
  constexpr float kFirstSeconds = 0.7f;
  constexpr float kLastSeconds = 3.5f;
  constexpr int kStarsSeconds = 4;
  TableRoomAnimTimeLine row;
  row.id = row.roomId = room.id;
  row.sound = kShowSound;
  row.starSfx = kShowStarsSound;
  row.showTime = kStarsSeconds;
  for (const RoomPart* node : room.InOrderOfPlay()) {
    if (node->kind == RoomPart::Kind::Piece) row.showRoomNode.push_back(node->nodeId);
  }
  // At least 1, so that a single piece doesn't divide by zero; it shows at 0.7 seconds. Five
  // pieces make four gaps and show at 0.7, 1.4, 2.1, 2.8 and 3.5.
  const float gaps = std::max(1.0f, static_cast<float>(row.showRoomNode.size()) - 1);
  for (size_t i = 0; i < row.showRoomNode.size(); ++i) {
    row.showTimeLine.push_back(std::lerp(kFirstSeconds, kLastSeconds, static_cast<float>(i) / gaps));
  }
  return row;
}

// Keeps the rooms in the order given, and takes either those with a collect key or those without.
TableRoomChapter Chapter(int id, std::span<const RoomPlan> rooms, bool collect) {
  TableRoomChapter row;
  row.id = id;
  for (const RoomPlan& room : rooms) {
    if ((room.collectKey > 0) == collect) row.roomIds.push_back(room.id);
  }
  return row;
}

// Table only names the asset, and Row is deduced from the argument. That lets the group B table be
// written from ordinary node rows.
template <class Table, class Row>
Asset TableOf(const std::vector<Row>& rows) {
  return {fmt::format("{}/{}", TableFolders::kRoom, TableFileName(typeid(Table))), "text", ToJsonText(rows)};
}

}  // namespace

AssetList MakeRoomTables(std::span<const RoomPlan> rooms) {
  std::vector<TableRoom> roomRows;
  std::vector<TableRoomNode> nodes;
  std::vector<TableRoomNode> nodesOfGroupB;
  std::vector<TableRoomAnimTimeLine> shows;
  for (const RoomPlan& room : rooms) {
    roomRows.push_back(RoomRow(room));
    // A room that is coming soon still gets its room and node rows, but no closing show.
    if (!room.isComingSoon) shows.push_back(ShowRow(room));
    // One differing price puts all nodes of the room in the group B table, not just the node that
    // differs.
    const bool differsForB =
        std::ranges::any_of(room.parts, [](const auto& part) { return part.priceB != part.price; });
    for (const RoomPart* node : room.InOrderOfPlay()) {
      nodes.push_back(NodeRow(room, *node));
      // Copies the row just added and changes its price alone, so the line above has to run first.
      if (differsForB) nodesOfGroupB.emplace_back(nodes.back()).unLockPrice = node->priceB;
    }
  }
  // The default chapter comes last, for a profile whose chapter has no row.
  const std::vector chapters{Chapter(RoomManager::roomChapterB, rooms, false),
                             Chapter(RoomManager::roomChapter, rooms, false)};
  return {
      TableOf<TableRoom>(roomRows),
      TableOf<TableRoomNode>(nodes),
      TableOf<TableReplaceRoomNode>(nodesOfGroupB),
      TableOf<TableRoomAnimTimeLine>(shows),
      TableOf<TableRoomChapter>(chapters),
      TableOf<TableCollectRoomChapter>(std::vector{Chapter(RoomManager::kCollectRoomChapter, rooms, true)}),
  };
}

}  // namespace velmora::pack

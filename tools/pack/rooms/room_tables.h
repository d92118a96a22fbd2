#pragma once

#include <span>

#include "pack/packer.h"
#include "pack/rooms/room_plan.h"

namespace velmora::pack {

// The sprites that the tables name: of a node in the common atlas, and of a whole room in RoomAtlas.
inline std::string NodeIconName(const RoomPart& node) { return "room_node_" + std::to_string(node.nodeId); }
inline std::string RoomPictureName(const RoomPlan& room, bool finished) {
  return "room_" + std::to_string(room.id) + (finished ? "_complete" : "_undone");
}

// The chapters, rooms, nodes and closing shows. The rooms come in the order of their places.
AssetList MakeRoomTables(std::span<const RoomPlan> rooms);

}  // namespace velmora::pack

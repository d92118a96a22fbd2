#pragma once

#include "pack/packer.h"
#include "pack/rooms/room_plan.h"

namespace velmora::pack {

// All that comes of a room's sheet: its sprites and icons, as pictures in the folders of their atlases, the layouts of
// its background and items, and its view config.
AssetList MakeRoomScenery(const RoomPlan& room, const SourceFile& sheet);

}  // namespace velmora::pack
